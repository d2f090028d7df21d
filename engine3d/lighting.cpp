#include "lighting.h"

#include <cstdlib>

#include "calc3d.h"
#include "diffuse.h"
#include "engine3d.h"

namespace {

// Facing test, view-range test and projection common to the three models.
// Returns whether the face goes on to its model's lighting step; `ok` tells
// whether at least one corner lies in the view range.
bool visible_and_project(object_3d_type* object_3d, uint32_t i, bool& ok)
{
    face_3d& f = *object_3d->face[i];
    const vector_3d n = object_3d->faces_normal_world[i];
    const vector_3d c = {q1, q2, q3};
    const float cos_n_c = static_cast<float>(dot_product_3d(n, c));
    if (cos_n_c < 0) {
        f.visible = 0;
        return false;
    }
    f.visible = 1;
    ok = false;
    const double half_width = 160.0 / perspective;
    const double half_height = 100.0 / perspective;
    for (int k = 0; k < 3; ++k) {
        const point_3d a = object_3d->vertices_camera[f.vertex[k]];
        if (a.z > 200 && a.z < 10000
            && std::llabs(a.x) < a.z * half_width
            && std::llabs(a.y) < a.z * half_height)
            ok = true;
        *f.vertices_project[k] = project_point(a);
    }
    if (!ok)
        f.visible = 0;
    return true;
}

} // namespace

void object_draw_poly_light1(object_3d_type* object_3d, camera_type, lights_type lights)
{
    update_light_lengths(lights);
    for (uint32_t i = 0; i < object_3d->num_polygons; ++i) {
        bool ok;
        if (!visible_and_project(object_3d, i, ok))
            continue;
        face_3d& f = *object_3d->face[i];
        float cos_n_l = 0.0f;
        if (ok) {
            const vector_3d n = object_3d->faces_normal_world[i];
            cos_n_l = diffuse_sum(n, abs_vector_3d(n), lights);
        }
        f.color = band_color(f.source_color, cos_n_l);
        f.shade = 1;
    }
}

void object_draw_poly_light2(object_3d_type* object_3d, camera_type, lights_type lights)
{
    update_light_lengths(lights);
    for (uint32_t i = 0; i < object_3d->num_polygons; ++i) {
        bool ok;
        if (!visible_and_project(object_3d, i, ok))
            continue;
        face_3d& f = *object_3d->face[i];
        if (ok) {
            for (int k = 0; k < 3; ++k) {
                const vector_3d n = object_3d->vertices_normal_world[f.vertex[k]];
                const float abs_v_n = abs_vector_3d(n);
                f.vertex_color[k] = band_color(f.source_color, diffuse_sum(n, abs_v_n, lights));
            }
        }
        f.shade = 2;
    }
}

void object_draw_poly_light3(object_3d_type* object_3d, camera_type, lights_type)
{
    for (uint32_t i = 0; i < object_3d->num_polygons; ++i) {
        bool ok;
        if (!visible_and_project(object_3d, i, ok))
            continue;
        face_3d& f = *object_3d->face[i];
        if (ok) {
            for (int k = 0; k < 3; ++k)
                f.normal[k] = object_3d->vertices_normal_world[f.vertex[k]];
        }
        f.shade = 3;
    }
}
