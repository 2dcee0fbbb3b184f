// Gaussian elimination with partial pivoting for the tone curve's polynomial fit.
#include "gaosixy.h"

#include <cmath>

void GaoSiXY::solve(double** a, int n, double* x) {
  if (n <= 0 || a == nullptr || x == nullptr) {
    return;
  }
  for (int k = 0; k < n; ++k) {
    // Ties keep the earlier row; an all-zero column leaves row k as pivot with value 0.
    int pivotRow = k;
    double largest = 0.0;
    for (int i = k; i < n; ++i) {
      if (std::fabs(a[i][k]) > largest) {
        largest = std::fabs(a[i][k]);
        pivotRow = i;
      }
    }
    if (pivotRow != k) {
      for (int j = k; j <= n; ++j) {
        const double t = a[k][j];
        a[k][j] = a[pivotRow][j];
        a[pivotRow][j] = t;
      }
    }
    const double pivot = a[k][k];
    for (int j = k; j <= n; ++j) {
      a[k][j] = a[k][j] / pivot;
    }
    for (int i = k + 1; i < n; ++i) {
      if (a[i][k] == 0.0) {
        continue;
      }
      const double f = a[i][k];
      for (int j = k; j <= n; ++j) {
        a[i][j] = a[i][j] - f * a[k][j];
      }
    }
  }
  for (int r = n - 2; r >= 0; --r) {
    for (int j = r + 1; j < n; ++j) {
      a[r][n] = a[r][n] - a[j][n] * a[r][j];
    }
  }
  for (int i = 0; i < n; ++i) {
    x[i] = a[i][n];
  }
}
