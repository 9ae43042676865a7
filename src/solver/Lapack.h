/*
 * Gives C++ code C linkage to routines for dense and band systems, eigenvalues and matrix
 * products, so a call goes straight to the Fortran symbol with no wrapper between. A factor
 * routine overwrites the caller's array, and the matching solve routine must then get that same
 * array, leading dimension and pivots unchanged. Where a routine has info, 0 is success, a
 * negative value names a bad argument and a positive one a numerical failure, so it has to be read
 * before the results are used.
 */
#pragma once
// The Fortran entry points of LAPACK and ARPACK that the solver calls.
// Matrices are column-major; every argument goes by address. Character
// arguments carry their hidden lengths at the end (gfortran convention).

#include <cstddef>

extern "C" {
void dgesv_(const int* n, const int* nrhs, double* a, const int* lda, int* ipiv, double* b, const int* ldb,
            int* info);
// The top kl rows of ab are room for fill from row exchanges, so ldab is at least 2 kl + ku + 1
// and the diagonal sits in row kl + ku + 1: with kl = ku = 2, seven rows and the diagonal in the
// fifth.
void dgbsv_(const int* n, const int* kl, const int* ku, const int* nrhs, double* ab, const int* ldab, int* ipiv,
            double* b, const int* ldb, int* info);
void dgbtrf_(const int* m, const int* n, const int* kl, const int* ku, double* ab, const int* ldab, int* ipiv,
             int* info);
// Tests no pivot for zero, so dgbtrf's info must have been 0.
void dgbtrs_(const char* trans, const int* n, const int* kl, const int* ku, const int* nrhs, const double* ab,
             const int* ldab, const int* ipiv, double* b, const int* ldb, int* info, std::size_t trans_len);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgetrs_(const char* trans, const int* n, const int* nrhs, const double* a, const int* lda, const int* ipiv,
             double* b, const int* ldb, int* info, std::size_t trans_len);

// One triangle only, without room for exchanges: ldab is at least kd + 1. In the upper layout A(i,
// j) lies in row kd + 1 + i - j, so with kd = 2, A(1, 3) is in row 1 of column 3. A positive info
// means the matrix is not positive definite.
void dpbtrf_(const char* uplo, const int* n, const int* kd, double* ab, const int* ldab, int* info,
             std::size_t uplo_len);
// Touches only the triangle named by uplo; the other keeps its old contents and is not part of the
// factor.
void dpotrf_(const char* uplo, const int* n, double* a, const int* lda, int* info, std::size_t uplo_len);
void dpotrs_(const char* uplo, const int* n, const int* nrhs, const double* a, const int* lda, double* b,
             const int* ldb, int* info, std::size_t uplo_len);
void dtrsm_(const char* side, const char* uplo, const char* transa, const char* diag, const int* m, const int* n,
            const double* alpha, const double* a, const int* lda, double* b, const int* ldb, std::size_t side_len,
            std::size_t uplo_len, std::size_t transa_len, std::size_t diag_len);
void dsyrk_(const char* uplo, const char* trans, const int* n, const int* k, const double* alpha, const double* a,
            const int* lda, const double* beta, double* c, const int* ldc, std::size_t uplo_len,
            std::size_t trans_len);
void dgemv_(const char* trans, const int* m, const int* n, const double* alpha, const double* a, const int* lda,
            const double* x, const int* incx, const double* beta, double* y, const int* incy, std::size_t trans_len);

// Destroys both matrices: b comes back as its Cholesky factor. An info above n means b was not
// positive definite, as 13 with n = 10 for its leading block of order 3.
void dsygv_(const int* itype, const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* b,
            const int* ldb, double* w, double* work, const int* lwork, int* info, std::size_t jobz_len,
            std::size_t uplo_len);

// With lwork = -1 nothing is solved and work[0] returns the best size.
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w, double* work,
            const int* lwork, int* info, std::size_t jobz_len, std::size_t uplo_len);
void dsytrf_(const char* uplo, const int* n, double* a, const int* lda, int* ipiv, double* work, const int* lwork,
             int* info, std::size_t uplo_len);
// After dsytrf: L unit triangular in a with its permutation applied (A = P L D L^T P^T),
// the off-diagonal terms of D's 2 x 2 blocks in e.
void dsyconv_(const char* uplo, const char* way, const int* n, double* a, const int* lda, const int* ipiv, double* e,
              int* info, std::size_t uplo_len, std::size_t way_len);
void dgemm_(const char* transa, const char* transb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc, std::size_t transa_len, std::size_t transb_len);

// Reverse communication: it returns with ido set to the product it wants, on the parts of workd
// that ipntr gives counted from 1, and is called again with everything else untouched until ido is
// 99.
void dsaupd_(int* ido, const char* bmat, const int* n, const char* which, const int* nev, const double* tol,
             double* resid, const int* ncv, double* v, const int* ldv, int* iparam, int* ipntr, double* workd,
             double* workl, const int* lworkl, int* info, std::size_t bmat_len, std::size_t which_len);
// Called after dsaupd has finished, with the same arrays and sizes, since it reads the basis left
// there.
void dseupd_(const int* rvec, const char* howmny, int* select, double* d, double* z, const int* ldz,
             const double* sigma, const char* bmat, const int* n, const char* which, const int* nev,
             const double* tol, double* resid, const int* ncv, double* v, const int* ldv, int* iparam, int* ipntr,
             double* workd, double* workl, const int* lworkl, int* info, std::size_t howmny_len,
             std::size_t bmat_len, std::size_t which_len);
}
