// Gaussian elimination with partial pivoting for the tone curve's polynomial fit.
#ifndef GAOSIXY_H
#define GAOSIXY_H

class GaoSiXY {
 public:
  // Solves the augmented system `a` (n rows of n + 1 doubles, column n the right-hand side)
  // into x[0..n-1]. The matrix is overwritten with its reduced form. There is no test for a
  // zero pivot: a singular system yields non-finite values, which the caller must check.
  // For n <= 0 nothing is touched.
  void solve(double** a, int n, double* x);
};

#endif
