#include "calc3d.h"

#include <cmath>

#include "wrap32.h"

void make_vector_3d(vector_3d init, vector_3d term, vector_3d* vec)
{
    vec->x = wrap_sub(term.x, init.x);
    vec->y = wrap_sub(term.y, init.y);
    vec->z = wrap_sub(term.z, init.z);
}

float abs_vector_3d(vector_3d vec)
{
    // The squares are exact in the extended format; only the sum rounds.
    const long double x2 = static_cast<long double>(vec.x) * vec.x;
    const long double y2 = static_cast<long double>(vec.y) * vec.y;
    const long double z2 = static_cast<long double>(vec.z) * vec.z;
    const double sum = static_cast<double>(y2 + x2 + z2);
    return static_cast<float>(std::sqrt(sum));
}

int32_t dot_product_3d(vector_3d u, vector_3d v)
{
    return wrap_add(wrap_add(wrap_mul(u.y, v.y), wrap_mul(u.x, v.x)), wrap_mul(u.z, v.z));
}

void cross_product_3d(vector_3d u, vector_3d v, vector_3d* n)
{
    const vector_3d r = {
        wrap_sub(wrap_mul(u.y, v.z), wrap_mul(u.z, v.y)),
        wrap_sub(wrap_mul(u.z, v.x), wrap_mul(u.x, v.z)),
        wrap_sub(wrap_mul(u.x, v.y), wrap_mul(u.y, v.x)),
    };
    *n = r;
}
