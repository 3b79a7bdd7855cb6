#pragma once
// The game's own elementary functions (sine, cosine, arc tangent, exp, log,
// pow, hypot, cbrt), written with nothing but +, -, *, / and sqrt, which IEEE
// rounds the same way on every machine. The C libraries differ in the last
// bit of some results (glibc on the desktop, musl in the browser build), and
// one such bit in a player's position is enough for the same seed to play a
// different match. portable_math.cpp also defines the C library's names
// (sinf, cosf, sincosf, atan2f, powf, ... and their double forms) with these,
// so every caller in the program — ours, GLM's and the physics library's —
// gets the same results everywhere.
//
// Accuracy: the float forms are computed in double and rounded once (almost
// always the correctly rounded float); the double forms are within a few
// units in the last place, but for Pow, which as exp(y log x) loses about
// |y log x| units more (integer powers up to 64 are products, exact where the
// result is).
namespace kb::pmath {

double Sin(double x);
double Cos(double x);
double Tan(double x);
double Atan(double x);
double Atan2(double y, double x);
double Asin(double x);
double Acos(double x);
double Exp(double x);
double Log(double x);
double Pow(double x, double y);
double Hypot(double x, double y);
double Cbrt(double x);

}  // namespace kb::pmath
