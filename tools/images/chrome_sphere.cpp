#include "framework/vga.h"
#include "tools/images/generators.hpp"

#include "tools/images/quantize.hpp"
#include "tools/images/sampling.hpp"

#include <algorithm>
#include <cmath>

namespace images {

namespace {

constexpr int width = vga_width;
constexpr int height = vga_height;

struct V3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
V3 operator*(V3 a, V3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
V3 cross(V3 a, V3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
V3 normalise(V3 a) { return a * (1.0 / std::sqrt(dot(a, a))); }
V3 reflect(V3 d, V3 n) { return d - n * (2.0 * dot(d, n)); }

struct Ball {
  V3 centre;
  double radius;
  V3 colour;
  double mirror;  // share of reflected light
  double shine;   // specular highlight strength
};

const Ball balls[] = {
    {{0.0, 1.25, 0.0}, 1.25, {0.92, 0.94, 1.0}, 0.88, 1.0},    // the chrome sphere
    {{-2.5, 0.55, 1.6}, 0.55, {0.85, 0.22, 0.12}, 0.18, 0.7},  // a small red ball behind
    {{2.2, 0.45, -1.2}, 0.45, {0.95, 0.70, 0.15}, 0.22, 0.7},  // a gold one in front
};

const V3 light_pos{-6.0, 9.0, -5.0};

double hit_ball(const Ball& b, V3 origin, V3 dir) {
  const V3 oc = origin - b.centre;
  const double half_b = dot(oc, dir);
  const double c = dot(oc, oc) - b.radius * b.radius;
  const double disc = half_b * half_b - c;
  if (disc < 0.0) return -1.0;
  const double root = std::sqrt(disc);
  double t = -half_b - root;
  if (t < 1e-6) t = -half_b + root;
  return t > 1e-6 ? t : -1.0;
}

V3 sky(V3 dir) {
  const double up = std::clamp(dir.y, 0.0, 1.0);
  const V3 horizon{0.86, 0.80, 0.78};
  const V3 zenith{0.10, 0.22, 0.52};
  const double t = std::pow(up, 0.55);
  V3 c = horizon * (1.0 - t) + zenith * t;
  const V3 to_light = normalise(light_pos);
  const double glow = std::pow(std::max(0.0, dot(dir, to_light)), 60.0);
  return c + V3{1.0, 0.9, 0.7} * (glow * 0.6);
}

// Light reaching a point, 0..1, from an area light sampled on a small fixed
// grid so the shadows have soft edges.
double visibility(V3 p) {
  int lit = 0;
  constexpr int n = 4;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const V3 target = light_pos + V3{(i - 1.5) * 0.5, 0.0, (j - 1.5) * 0.5};
      const V3 d = normalise(target - p);
      bool blocked = false;
      for (const Ball& b : balls)
        if (hit_ball(b, p, d) > 0.0) blocked = true;
      lit += blocked ? 0 : 1;
    }
  return lit / static_cast<double>(n * n);
}

V3 trace(V3 origin, V3 dir, int depth) {
  double nearest = 1e30;
  const Ball* ball = nullptr;
  for (const Ball& b : balls) {
    const double t = hit_ball(b, origin, dir);
    if (t > 0.0 && t < nearest) {
      nearest = t;
      ball = &b;
    }
  }
  const double floor_t = dir.y < -1e-9 ? -origin.y / dir.y : -1.0;
  const bool floor_hit = floor_t > 0.0 && floor_t < nearest;
  if (!ball && !floor_hit) return sky(dir);

  if (floor_hit) {
    const V3 p = origin + dir * floor_t;
    const bool dark = (static_cast<int>(std::floor(p.x)) + static_cast<int>(std::floor(p.z))) & 1;
    V3 base = dark ? V3{0.08, 0.10, 0.22} : V3{0.92, 0.86, 0.70};
    const V3 n{0.0, 1.0, 0.0};
    const V3 l = normalise(light_pos - p);
    const double diffuse = std::max(0.0, dot(n, l)) * visibility(p);
    V3 c = base * (0.25 + 0.75 * diffuse);
    if (depth > 0) c = c * 0.86 + trace(p + n * 1e-4, reflect(dir, n), depth - 1) * 0.14;
    // Haze towards the horizon hides the chequer's aliasing far away.
    const double fog = 1.0 - std::exp(-floor_t / 38.0);
    return c * (1.0 - fog) + sky(V3{dir.x, 0.0, dir.z}) * fog;
  }

  const V3 p = origin + dir * nearest;
  const V3 n = normalise(p - ball->centre);
  const V3 l = normalise(light_pos - p);
  const double shadow = visibility(p + n * 1e-4);
  const double diffuse = std::max(0.0, dot(n, l)) * shadow;
  const V3 r = reflect(dir, n);
  const double highlight = std::pow(std::max(0.0, dot(r, l)), 90.0) * ball->shine * shadow;
  V3 c = ball->colour * (0.18 + 0.82 * diffuse) * (1.0 - ball->mirror);
  if (depth > 0) c = c + trace(p + n * 1e-4, r, depth - 1) * ball->colour * ball->mirror;
  return c + V3{1.0, 1.0, 1.0} * highlight;
}

}  // namespace

// The classic: a chrome sphere on an endless chequered floor under a clear
// sky, with two small coloured balls, soft shadows and reflections.
Picture make_chrome_sphere() {
  const V3 eye{0.6, 2.0, -6.2};
  const V3 look{0.0, 1.0, 0.0};
  const V3 forward = normalise(look - eye);
  const V3 right = normalise(cross(V3{0.0, 1.0, 0.0}, forward));
  const V3 up = cross(forward, right);
  const double half_height = std::tan(24.0 * 3.141592653589793 / 180.0);
  // The picture is shown at 4:3 whatever its 320x200 pixel grid.
  const double half_width = half_height * 4.0 / 3.0;

  auto shade = [&](double x, double y) -> Colour {
    const double u = (x / width * 2.0 - 1.0) * half_width;
    const double v = (1.0 - y / height * 2.0) * half_height;
    const V3 dir = normalise(forward + right * u + up * v);
    const V3 c = trace(eye, dir, 4);
    return {std::min(1.0, c.x), std::min(1.0, c.y), std::min(1.0, c.z)};
  };
  return quantize_picture("3.dgf", render_supersampled(width, height, 3, shade));
}

}  // namespace images
