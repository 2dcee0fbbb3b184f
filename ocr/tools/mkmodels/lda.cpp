// Regularised LDA over the raw features, solved in the subspace orthogonal to the global mean.
#include "lda.h"

#include <Eigen/Dense>

#include "parallel.h"

namespace mkmodels {

bool TrainLda(const std::vector<uint8_t>& raw, const std::vector<int>& label, int classes, int dims,
              double shrinkage, int threads, LdaResult* out, int rawDims, const std::vector<double>* extraBetween) {
  const int D = rawDims;
  const size_t n = label.size();
  if (n == 0 || raw.size() != n * D || dims < 1 || dims >= D) return false;
  if (extraBetween && extraBetween->size() != (size_t)D * D) return false;

  // Class sums and counts.
  Eigen::MatrixXd classSum = Eigen::MatrixXd::Zero(D, classes);
  std::vector<double> classCount(classes, 0.0);
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* x = &raw[i * D];
    double* s = classSum.col(label[i]).data();
    for (int j = 0; j < D; ++j) s[j] += x[j];
    classCount[label[i]] += 1;
  }
  Eigen::VectorXd mean = classSum.rowwise().sum() / (double)n;

  // Total scatter about zero, in fixed chunks whose sums are added in chunk order.
  const size_t chunk = 4096;
  const int chunks = (int)((n + chunk - 1) / chunk);
  std::vector<Eigen::MatrixXd> part(chunks);
  ParallelFor(threads, chunks, [&](int, int c) {
    const size_t first = (size_t)c * chunk, last = std::min(n, first + chunk);
    Eigen::MatrixXd x((Eigen::Index)D, (Eigen::Index)(last - first));
    for (size_t i = first; i < last; ++i)
      for (int j = 0; j < D; ++j) x((Eigen::Index)j, (Eigen::Index)(i - first)) = raw[i * D + j];
    Eigen::MatrixXd s = Eigen::MatrixXd::Zero(D, D);
    s.selfadjointView<Eigen::Lower>().rankUpdate(x);
    part[c] = std::move(s);
  });
  Eigen::MatrixXd total = Eigen::MatrixXd::Zero(D, D);
  for (const Eigen::MatrixXd& p : part) total += p;
  part.clear();
  total = total.selfadjointView<Eigen::Lower>();

  // Within = total - sum_c n_c m_c m_c^T; between = sum_c n_c (m_c - m)(m_c - m)^T.
  Eigen::MatrixXd within = total;
  Eigen::MatrixXd between = Eigen::MatrixXd::Zero(D, D);
  for (int c = 0; c < classes; ++c) {
    if (classCount[c] == 0) continue;
    const Eigen::VectorXd m = classSum.col(c) / classCount[c];
    within.noalias() -= classCount[c] * m * m.transpose();
    const Eigen::VectorXd d = m - mean;
    between.noalias() += classCount[c] * d * d.transpose();
  }
  within /= (double)n;
  between /= (double)n;
  if (extraBetween) between += Eigen::Map<const Eigen::MatrixXd>(extraBetween->data(), D, D);
  within.diagonal().array() += shrinkage * within.trace() / D;

  // Orthonormal basis of the complement of the mean: a Householder reflection takes the mean's
  // direction to the first axis; its other columns span the rest.
  Eigen::VectorXd u = mean.normalized();
  Eigen::VectorXd v = u;
  v(0) += (u(0) >= 0 ? 1.0 : -1.0);
  v.normalize();
  Eigen::MatrixXd h = Eigen::MatrixXd::Identity(D, D) - 2.0 * v * v.transpose();
  Eigen::MatrixXd q = h.rightCols(D - 1);
  Eigen::MatrixXd a = q.transpose() * between * q;
  Eigen::MatrixXd b = q.transpose() * within * q;
  a = 0.5 * (a + a.transpose());
  b = 0.5 * (b + b.transpose());
  Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> solver(a, b);
  if (solver.info() != Eigen::Success) return false;

  out->mean.assign(mean.data(), mean.data() + D);
  out->directions.assign((size_t)dims * D, 0.0);
  out->eigenvalues.assign(dims, 0.0);
  for (int k = 0; k < dims; ++k) {
    const int col = D - 2 - k;  // eigenvalues come ascending
    Eigen::VectorXd w = q * solver.eigenvectors().col(col);
    // A fixed sign per direction (largest coefficient positive) keeps reruns identical in form.
    Eigen::Index at = 0;
    w.cwiseAbs().maxCoeff(&at);
    if (w(at) < 0) w = -w;
    for (int j = 0; j < D; ++j) out->directions[(size_t)k * D + j] = w(j);
    out->eigenvalues[k] = solver.eigenvalues()(col);
  }
  return true;
}

}  // namespace mkmodels
