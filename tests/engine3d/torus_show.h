// The torus part's scene and frame as the show draws them, for the
// benchmark and for the frame-by-frame regression test: the spinning torus
// and the small one that flies at the viewer, one camera, one light, the
// face list sorted far to near with qsort, and Gouraud faces clipped and
// filled into the off-screen buffer before it is copied to the display.
#pragma once

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "3dobject.h"
#include "clip.h"
#include "engine3d.h"
#include "lighting.h"
#include "palette_scale.h"
#include "polygon.h"
#include "release_torus.h"
#include "screen.h"

// The comparison handed to qsort: far faces (larger depth) first, -1, 0 or
// +1. Worked out without a branch, since which way two depths compare is
// unpredictable and the sort asks a few thousand times a frame.
inline int sort(const void* aa, const void* bb)
{
    const int32_t a = (*static_cast<face_3d* const*>(aa))->z;
    const int32_t b = (*static_cast<face_3d* const*>(bb))->z;
    return (a < b) - (a > b);
}

struct torus_show {
    // Object 0 is the big torus, object 1 the small one that comes in late.
    // The show's third torus is never activated, so it is left out.
    static constexpr int numobj = 2;
    object_3d_type object_e3d[numobj]{};
    std::vector<face_3d*> faces;
    std::vector<uint8_t> offscreen = std::vector<uint8_t>(64000);
    std::vector<uint8_t> display = std::vector<uint8_t>(64000);
    camera_type camera{};
    light_type light = {0, 0, -2000, 0, 0, -2000, 0.0f, 1.0f};
    uint8_t* saved_tempscreen = tempscreen;
    uint8_t* saved_screen = screen;

    torus_show()
    {
        palette_scale = 63;
        camera.z = -2500;
        size_t numpolys = 0;
        for (int k = 0; k < numobj; ++k) {
            object_3d_type& o = object_e3d[k];
            create_torus(&o, 24, 24, 510.0f, 510.0f, 240.0f, 240.0f);
            numpolys += o.num_polygons;
            for (uint32_t i = 0; i < o.num_polygons; ++i)
                o.face[i]->source_color = static_cast<uint8_t>((palette_scale + 1) * (i % 2 == 0) + 128 * k);
        }
        object_e3d[0].z = -400;
        object_e3d[0].active = 1;
        object_e3d[1].z = 400;
        faces.resize(numpolys);
        tempscreen = offscreen.data();
        screen = display.data();
    }
    ~torus_show()
    {
        for (object_3d_type& o : object_e3d)
            release_torus(&o);
        tempscreen = saved_tempscreen;
        screen = saved_screen;
    }
    torus_show(const torus_show&) = delete;
    torus_show& operator=(const torus_show&) = delete;

    lights_type lights() { return {&light, 1}; }
};

// The spinning and breathing of object 0 in the script's frames 100 to 299.
inline void breathe(torus_show& s, uint32_t a)
{
    object_3d_type& o = s.object_e3d[0];
    const double r1a = 510.0 - 200.0 * std::sin(a * 0.25);
    modify_torus(&o, 24, 24, static_cast<float>(r1a), 510.0f, 240.0f, 240.0f);
    o.xang = static_cast<int16_t>(o.xang + 5);
    o.yang = static_cast<int16_t>(o.yang + 3);
}

// The script's object steps for frame a (1 to 647); the palette flash and
// fade at the end change no pixel of tempscreen.
inline void script_step(torus_show& s, uint32_t a)
{
    object_3d_type& o = s.object_e3d[0];
    if (a >= 100 && a <= 299) {
        breathe(s, a);
        return;
    }
    if (a >= 300 && a <= 499) {
        const double r1a = 510.0 - 200.0 * std::sin(75.0);
        const double r2a = 240.0 - 200.0 * std::sin(a * 0.25);
        modify_torus(&o, 24, 24, static_cast<float>(r1a), 510.0f, static_cast<float>(r2a), 240.0f);
    }
    if (a <= 539) {
        o.xang = static_cast<int16_t>(o.xang + 5);
        o.yang = static_cast<int16_t>(o.yang + 3);
    }
    if (a >= 600 && a <= 647) {
        object_3d_type& small = s.object_e3d[1];
        small.active = 1;
        small.xang = static_cast<int16_t>(small.xang + 2);
        small.yang = static_cast<int16_t>(small.yang + 8);
        modify_torus(&small, 24, 24, 170.0f, 170.0f, 80.0f, 80.0f);
        small.x = 0;
        small.y = 0;
        small.z -= 50;
    }
}

// Clear, transform and light every active object, gather and sort the
// visible faces, clip and fill them, present. after_clip sees `polygon`
// after each face's clipper has run.
template <class AfterClip>
void draw_frame(torus_show& s, AfterClip after_clip)
{
    std::memset(tempscreen, 0, 64000);
    for (object_3d_type& o : s.object_e3d) {
        if (!o.active)
            continue;
        object_local_to_world(&o);
        object_normal_to_world(&o);
        object_world_to_camera(&o, s.camera);
        object_draw_poly_light2(&o, s.camera, s.lights());
    }

    uint32_t count = 0;
    for (object_3d_type& o : s.object_e3d) {
        if (!o.active)
            continue;
        for (uint32_t i = 0; i < o.num_polygons; ++i)
            if (o.face[i]->visible)
                s.faces[count++] = o.face[i];
    }
    for (uint32_t i = 0; i < count; ++i) {
        face_3d& f = *s.faces[i];
        f.z = (f.vertices_project[0]->z + f.vertices_project[1]->z + f.vertices_project[2]->z) / 3;
    }
    std::qsort(s.faces.data(), count, sizeof(face_3d*), sort);

    for (uint32_t i = 0; i < count; ++i) {
        const face_3d& f = *s.faces[i];
        for (int k = 0; k < 3; ++k) {
            polygon.x[k] = static_cast<int16_t>(f.vertices_project[k]->x);
            polygon.y[k] = static_cast<int16_t>(f.vertices_project[k]->y);
            polygon.c[k] = f.vertex_color[k];
        }
        polygon.vertices = 3;
        clip_gpoly();
        after_clip();
        if (polygon.vertices)
            fill_gpoly();
    }
    std::memcpy(screen, tempscreen, 64000);
}

inline void draw_frame(torus_show& s)
{
    draw_frame(s, [] {});
}
