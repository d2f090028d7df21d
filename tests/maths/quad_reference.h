// The judge where our sine or cosine and the C library's differ: which of
// two neighbouring doubles lies nearer the exact value, by libquadmath's
// sinq and cosq. Their 113 bits leave an error some 2^-60 of a double's
// unit in the last place, far below how close any tested value comes to
// the midpoint between two doubles.
#pragma once

double nearer_sine(double x, double a, double b);
double nearer_cosine(double x, double a, double b);
