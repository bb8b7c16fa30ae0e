#include "apps/regression/MATMMSI.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "apps/regression/UToolFloatFaults.h"
#include "platform/WorkerPool.h"

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

// The cross products' inner loop is also built for processors with AVX-512 or
// AVX2, chosen at run time; every build gives the same sums, bit for bit.
#if defined(__GNUC__) && defined(__x86_64__)
#define DROVASK_AVX512 __attribute__((target("avx512f")))
#define DROVASK_HAS_AVX512 (__builtin_cpu_init(), __builtin_cpu_supports("avx512f"))
#define DROVASK_AVX2 __attribute__((target("avx2")))
#define DROVASK_HAS_AVX2 (__builtin_cpu_init(), __builtin_cpu_supports("avx2"))
#else
#define DROVASK_AVX512
#define DROVASK_HAS_AVX512 false
#define DROVASK_AVX2
#define DROVASK_HAS_AVX2 false
#endif

namespace varnel {

namespace {

[[noreturn]] void Incompatible() { throw EInvalidOperation(MsgIncompatibleMatrices); }

bool HasShape(const PManipMatMM& m, int rows, int cols) {
  return m.Rows() == rows && m.Cols() == cols;
}

}  // namespace

void ProductInto(const PManipMatMM& a, const PManipMatMM& b, PManipMatMM& r) {
  if (b.Rows() != a.Cols() || !HasShape(r, a.Rows(), b.Cols())) Incompatible();
  const int cols = b.Cols();
  for (int i = 1; i <= a.Rows(); ++i) {
    const Extended* ai = a.Row(i);
    Extended* ri = r.Row(i);
    for (int j = 0; j < cols; ++j) ri[j] = 0.0L;
    for (int m = 1; m <= a.Cols(); ++m) {
      const Extended aim = ai[m - 1];
      const Extended* bm = b.Row(m);
      for (int j = 0; j < cols; ++j) ri[j] += aim * bm[j];
    }
  }
}

void DifferenceInto(const PManipMatMM& a, const PManipMatMM& b, PManipMatMM& r) {
  if (!HasShape(b, a.Rows(), a.Cols()) || !HasShape(r, a.Rows(), a.Cols())) Incompatible();
  for (int i = 1; i <= r.Rows(); ++i) {
    const Extended* ai = a.Row(i);
    const Extended* bi = b.Row(i);
    Extended* ri = r.Row(i);
    for (int j = 0; j < r.Cols(); ++j) ri[j] = ai[j] - bi[j];
  }
}

void TransposeInto(const PManipMatMM& a, PManipMatMM& r) {
  if (!HasShape(r, a.Cols(), a.Rows())) Incompatible();
  for (int i = 1; i <= a.Rows(); ++i)
    for (int j = 1; j <= a.Cols(); ++j) r.At(j, i) = a.At(i, j);
}

void CopyInto(const PManipMatMM& a, PManipMatMM& r) {
  if (r.Rows() > a.Rows() || r.Cols() > a.Cols()) Incompatible();
  for (int i = 1; i <= r.Rows(); ++i)
    for (int j = 1; j <= r.Cols(); ++j) r.At(i, j) = a.At(i, j);
}

void InverseInto(const PManipMatMM& a, PManipMatMM& r) {
  if (a.Rows() != a.Cols() || !HasShape(r, a.Rows(), a.Cols())) Incompatible();
  PManipMatMM w = Copy(a);
  if (!GaussJordanInverse(w, r)) throw EInvalidOperation(MsgSingularMatrixInto);
}

void QuasiDifferenceInto(const PManipMatMM& a, PManipMatMM& r, Extended rho) {
  if (a.Rows() < 1 || !HasShape(r, a.Rows() - 1, a.Cols())) Incompatible();
  for (int i = 1; i <= r.Rows(); ++i) {
    const Extended* cur = a.Row(i);
    const Extended* next = a.Row(i + 1);
    Extended* ri = r.Row(i);
    for (int j = 0; j < r.Cols(); ++j) ri[j] = next[j] - rho * cur[j];
  }
}

namespace {

// ---- X'X, X'Y and Y'Y of 32-bit values
//
// Y and X usually hold the dataset's 32-bit floats widened. The product of two
// of them is exact in double, so their sums can be made in double, eight
// examples at a time, without losing anything to the products: each sum is
// carried as a double and the exact error of every addition (Knuth's two-sum)
// gathered beside it, which keeps about twice the bits of a double, more than
// an extended-real sum. The lanes are then added in binary128. A matrix
// holding anything else (a quasi-difference, a weighted value) is summed in
// extended reals.

constexpr int Lanes = 8;
using Quad = __float128;

// Examples converted to double at a time: their columns stay in the first
// level cache while every sum runs over them.
constexpr int ExactBlock = 256;

// The bits of v as a double when v is 0 or a normal 32-bit float (at most 24
// significant bits, exponent -126 .. 127); `bad` gets a bit set otherwise
// (infinity, NaN, a wider value or a 32-bit subnormal). Read from v's bits:
// no floating-point flag is raised.
inline uint64_t FloatBits(const Extended& v, uint64_t& bad) {
  uint64_t mantissa;
  uint16_t signExponent;
  std::memcpy(&mantissa, &v, sizeof mantissa);
  std::memcpy(&signExponent, reinterpret_cast<const char*>(&v) + sizeof mantissa, sizeof signExponent);
  const uint64_t exponent = signExponent & 0x7fffu;
  const uint64_t sign = uint64_t(signExponent >> 15) << 63;
  const bool zero = (mantissa | exponent) == 0;
  const bool normal = (mantissa >> 63) != 0 && exponent - 16257u <= 253u && (mantissa << 24) == 0;
  bad |= uint64_t(!(zero || normal));
  return sign | (zero ? 0 : (exponent - 15360u) << 52 | (mantissa << 1) >> 12);
}

// Rows first .. first + count - 1 of X then Y into `columns`, column after
// column, ExactBlock values each (the rows past count set to 0); false when a
// value is not a 32-bit float.
bool ConvertBlock(const PManipMatMM& x, const PManipMatMM& y, int first, int count, double* columns) {
  const int p = x.Cols();
  uint64_t bad = 0;
  for (int r = 0; r < count; ++r) {
    const Extended* xi = x.Row(first + r);
    for (int m = 0; m < p; ++m) {
      const uint64_t bits = FloatBits(xi[m], bad);
      std::memcpy(columns + std::size_t(m) * ExactBlock + r, &bits, sizeof bits);
    }
    const uint64_t bits = FloatBits(y.Row(first + r)[0], bad);
    std::memcpy(columns + std::size_t(p) * ExactBlock + r, &bits, sizeof bits);
  }
  for (int m = 0; m <= p; ++m)
    std::fill(columns + std::size_t(m) * ExactBlock + count, columns + std::size_t(m + 1) * ExactBlock, 0.0);
  return bad == 0;
}

#if defined(__GNUC__) && defined(__x86_64__)
// FloatBits for `count` extended reals in a row, eight at a time (their
// mantissas and exponents parted from two loads), into out; false when one
// is not a 32-bit float. The same doubles, bit for bit.
DROVASK_AVX512 bool ConvertRunAvx512(const Extended* v, int count, double* out) {
  using u64x8 = uint64_t __attribute__((vector_size(64)));
  const __m512i even = _mm512_set_epi64(14, 12, 10, 8, 6, 4, 2, 0);
  const __m512i odd = _mm512_set_epi64(15, 13, 11, 9, 7, 5, 3, 1);
  const __m512i zero = _mm512_setzero_si512();
  __mmask8 badLanes = 0;
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m512i a = _mm512_loadu_si512(v + i);
    const __m512i b = _mm512_loadu_si512(v + i + 4);
    const u64x8 mantissa = (u64x8)_mm512_permutex2var_epi64(a, even, b);
    const u64x8 signExponent = (u64x8)_mm512_permutex2var_epi64(a, odd, b);
    const u64x8 exponent = signExponent & 0x7fff;
    const u64x8 sign = ((signExponent >> 15) & 1) << 63;
    const __mmask8 isZero = _mm512_cmpeq_epi64_mask((__m512i)(mantissa | exponent), zero);
    const __mmask8 normal = _mm512_cmplt_epi64_mask((__m512i)mantissa, zero) &
                            _mm512_cmple_epu64_mask((__m512i)(exponent - 16257), _mm512_set1_epi64(253)) &
                            _mm512_cmpeq_epi64_mask((__m512i)(mantissa << 24), zero);
    badLanes |= __mmask8(~(isZero | normal));
    const u64x8 value = sign | (exponent - 15360) << 52 | (mantissa << 1) >> 12;
    _mm512_storeu_si512(out + i, _mm512_mask_blend_epi64(isZero, (__m512i)value, (__m512i)sign));
  }
  uint64_t bad = 0;
  for (; i < count; ++i) {
    const uint64_t bits = FloatBits(v[i], bad);
    std::memcpy(out + i, &bits, sizeof bits);
  }
  return bad == 0 && badLanes == 0;
}

// ConvertBlock with ConvertRunAvx512: the block's rows of X are one run of
// values, converted into the scratch after the columns (ExactBlock values
// for each column of X) and then set out column by column; Y is one column.
DROVASK_AVX512 bool ConvertBlockAvx512(const PManipMatMM& x, const PManipMatMM& y, int first, int count,
                                       double* columns) {
  const int p = x.Cols();
  double* flat = columns + std::size_t(p + 1) * ExactBlock;
  bool sound = ConvertRunAvx512(x.Row(first), count * p, flat);
  sound &= ConvertRunAvx512(y.Row(first), count, columns + std::size_t(p) * ExactBlock);
  for (int r = 0; r < count; ++r)
    for (int m = 0; m < p; ++m) columns[std::size_t(m) * ExactBlock + std::size_t(r)] = flat[std::size_t(r) * std::size_t(p) + std::size_t(m)];
  for (int m = 0; m <= p; ++m)
    std::fill(columns + std::size_t(m) * ExactBlock + count, columns + std::size_t(m + 1) * ExactBlock, 0.0);
  return sound;
}
#endif

// One sum: a lane per example of every Lanes, each a double and its gathered
// error (arrays, not vectors: a vector's alignment depends on the processor a
// function is built for).
struct TExactSum {
  double Sum[Lanes];
  double Error[Lanes];
};

// s + product exactly as the new s plus what goes to the error.
template <class V>
inline __attribute__((always_inline)) void TwoSum(V& s, V& error, const V& product) {
  const V t = s + product;
  const V b = t - s;
  error += (s - (t - b)) + (product - b);
  s = t;
}

// Adds the products of column a with columns c .. c + Group - 1 of a block
// of converted columns (count a multiple of Lanes) to their sums, the Lanes
// lanes in Parts vectors V.
template <class V, int Group>
inline __attribute__((always_inline)) void AddPairs(TExactSum* __restrict sums, const double* __restrict columns,
                                                    int a, int c, int count) {
  constexpr int Parts = Lanes * int(sizeof(double)) / int(sizeof(V));
  constexpr std::size_t Part = sizeof(V) / sizeof(double);
  const double* xa = columns + std::size_t(a) * ExactBlock;
  const double* xc = columns + std::size_t(c) * ExactBlock;
  V s[Group][Parts], e[Group][Parts];
#pragma GCC unroll 16
  for (int g = 0; g < Group * Parts; ++g) {
    __builtin_memcpy(&s[g / Parts][g % Parts], sums[g / Parts].Sum + Part * (g % Parts), sizeof(V));
    __builtin_memcpy(&e[g / Parts][g % Parts], sums[g / Parts].Error + Part * (g % Parts), sizeof(V));
  }
  for (int i = 0; i < count; i += Lanes) {
    V va[Parts];
#pragma GCC unroll 16
    for (int k = 0; k < Parts; ++k) __builtin_memcpy(&va[k], xa + i + Part * k, sizeof(V));
#pragma GCC unroll 16
    for (int g = 0; g < Group * Parts; ++g) {
      V vc;
      __builtin_memcpy(&vc, xc + std::size_t(g / Parts) * ExactBlock + i + Part * (g % Parts), sizeof vc);
      TwoSum(s[g / Parts][g % Parts], e[g / Parts][g % Parts], va[g % Parts] * vc);
    }
  }
#pragma GCC unroll 16
  for (int g = 0; g < Group * Parts; ++g) {
    __builtin_memcpy(sums[g / Parts].Sum + Part * (g % Parts), &s[g / Parts][g % Parts], sizeof(V));
    __builtin_memcpy(sums[g / Parts].Error + Part * (g % Parts), &e[g / Parts][g % Parts], sizeof(V));
  }
}

// Adds the products of a block of converted columns (count a multiple of
// Lanes) to the sums of column a with every column c >= a of [X Y], in the
// order a, then c; Group sums at a time share the loads of column a, as many
// as the processor's vector registers hold. Every lane of every sum gets the
// same operations whatever V, Group and the processor.
template <class V, int Group>
inline __attribute__((always_inline)) void AddExactBlock(TExactSum* sums, const double* columns, int q, int count) {
  for (int a = 0; a < q; ++a) {
    int c = a;
    for (; c + Group <= q; c += Group, sums += Group) AddPairs<V, Group>(sums, columns, a, c, count);
    for (; c < q; ++c, ++sums) AddPairs<V, 1>(sums, columns, a, c, count);
  }
}

using v8d = double __attribute__((vector_size(64)));
using v4d = double __attribute__((vector_size(32)));
using v2d = double __attribute__((vector_size(16)));

DROVASK_AVX512 void AddExactBlockAvx512(TExactSum* sums, const double* columns, int q, int count) {
  AddExactBlock<v8d, 4>(sums, columns, q, count);
}
DROVASK_AVX2 void AddExactBlockAvx2(TExactSum* sums, const double* columns, int q, int count) {
  AddExactBlock<v4d, 2>(sums, columns, q, count);
}
void AddExactBlockPlain(TExactSum* sums, const double* columns, int q, int count) {
  AddExactBlock<v2d, 1>(sums, columns, q, count);
}

const bool HasAvx512 = DROVASK_HAS_AVX512;
const bool HasAvx2 = DROVASK_HAS_AVX2;
std::atomic<TCrossProductsSimd> SimdLimit{TCrossProductsSimd::Best};

// The examples are cut into a number of chunks set by their count alone (at
// most ExactChunks, at least ChunkExamples examples each), that the workers
// take in turn, and added in chunk order: the sums are the same whatever the
// number of processors. More chunks than processors keep every processor
// busy to the end when others' work slows some of them down.
constexpr int ExactChunks = 32;
constexpr int ChunkExamples = 16384;

// The sums of products of the columns of [X Y] when every value of X and Y is
// a 32-bit float, for a <= c in the order (1, 1), (1, 2) .. (1, p + 1),
// (2, 2) .. (p + 1, p + 1), in binary128: as accurate as sums made with 106
// bits, exact when the products' bits span fewer than about 100. Empty when a
// value is not a 32-bit float. constantLast tells whether X's last column
// holds one value other than 0 throughout, yLargest the largest |Y| (both set
// when the sums are returned).
std::vector<Quad> FloatCrossProducts(const PManipMatMM& x, const PManipMatMM& y, bool& constantLast,
                                     double& yLargest) {
  const int q = x.Cols() + 1;
  const int n = x.Rows();
  const int chunks = std::clamp(n / ChunkExamples, 1, ExactChunks);
  const std::size_t pairs = std::size_t(q) * std::size_t(q + 1) / 2;
  const TCrossProductsSimd limit = SimdLimit;
#if defined(__GNUC__) && defined(__x86_64__)
  const auto convert = HasAvx512 && limit == TCrossProductsSimd::Best ? ConvertBlockAvx512 : ConvertBlock;
#else
  const auto convert = ConvertBlock;
#endif
  const auto add = HasAvx512 && limit == TCrossProductsSimd::Best ? AddExactBlockAvx512
                   : HasAvx2 && limit != TCrossProductsSimd::Sse2 ? AddExactBlockAvx2
                                                                   : AddExactBlockPlain;
  std::vector<TExactSum> sums(pairs * std::size_t(chunks), TExactSum{});
  std::atomic<bool> others{false};
  // Whether X's last column holds one value throughout (the constant), read
  // from the converted blocks while they are in cache.
  const double lastFirst = n > 0 && q > 1 ? double(x.At(1, q - 1)) : 0.0;
  std::vector<char> lastSame(std::size_t(chunks), 1);
  std::vector<double> largest(std::size_t(chunks), 0.0);
  auto sumChunk = [&](int32_t k) {
    // The columns of [X Y], then the scratch of ConvertBlockAvx512.
    std::vector<double> columns(std::size_t(2 * q) * ExactBlock);
    const int last = int(int64_t(n) * (k + 1) / chunks);
    bool same = q > 1;
    double top = 0;
    for (int first = int(int64_t(n) * k / chunks) + 1; first <= last && !others; first += ExactBlock) {
      const int count = std::min(ExactBlock, last - first + 1);
      if (!convert(x, y, first, count, columns.data())) {
        others = true;
        return;
      }
      if (same) {
        const double* column = columns.data() + std::size_t(q - 2) * ExactBlock;
        bool equal = true;
        for (int r = 0; r < count; ++r) equal &= column[r] == lastFirst;
        same = equal;
      }
      const double* yColumn = columns.data() + std::size_t(q - 1) * ExactBlock;
      for (int r = 0; r < count; ++r) top = std::max(top, std::fabs(yColumn[r]));
      add(sums.data() + pairs * std::size_t(k), columns.data(), q, (count + Lanes - 1) / Lanes * Lanes);
    }
    lastSame[std::size_t(k)] = same;
    largest[std::size_t(k)] = top;
  };
  if (chunks == 1) {
    sumChunk(0);
  } else {
    platform::TWorkerPool workers(std::min(platform::ProcessorCount(), int32_t(chunks)));
    workers.Run(chunks, sumChunk);
  }
  if (others) return {};
  constantLast = lastFirst != 0 && std::all_of(lastSame.begin(), lastSame.end(), [](char c) { return c != 0; });
  yLargest = *std::max_element(largest.begin(), largest.end());
  std::vector<Quad> total(pairs, Quad(0));
  for (int k = 0; k < chunks; ++k)
    for (std::size_t j = 0; j < pairs; ++j) {
      const TExactSum& s = sums[pairs * std::size_t(k) + j];
      for (int lane = 0; lane < Lanes; ++lane) total[j] += Quad(s.Sum[lane]);
      for (int lane = 0; lane < Lanes; ++lane) total[j] += Quad(s.Error[lane]);
    }
  return total;
}

// X'X and X'Y from the sums FloatCrossProducts gives.
void StoreCrossProducts(const std::vector<Quad>& sums, PManipMatMM& xtx, PManipMatMM& xty) {
  const int p = xtx.Rows();
  std::size_t k = 0;
  for (int a = 1; a <= p; ++a)
    for (int c = a; c <= p + 1; ++c, ++k) {
      const Extended v = Extended(sums[k]);
      if (c <= p)
        xtx.At(a, c) = xtx.At(c, a) = v;
      else
        xty.At(a, 1) = v;
    }
}

// e'e = Y'Y - 2 b'X'Y + b'X'X b from the sums FloatCrossProducts gives, in
// binary128. Its error is a few 2^-106 Y'Y, well below the extended-real
// rounding of the residuals themselves as long as Y'Y / e'e is below 2^60;
// false for a fit closer than that (a perfect fit, where only the residuals
// tell what is left), and for a b too large to square safely.
bool ResidualSumFromCrossProducts(const std::vector<Quad>& sums, const PManipMatMM& b, Extended& sse) {
  const int p = b.Rows();
  std::vector<Quad> bq(std::size_t(p) + 1);
  for (int a = 1; a <= p; ++a) {
    const Extended v = b.Get(a, 1);
    if (!(v > -1e150L && v < 1e150L)) return false;
    bq[std::size_t(a - 1)] = Quad(v);
  }
  bq[std::size_t(p)] = -1;  // [b; -1]' [X Y]'[X Y] [b; -1] = e'e
  Quad e = 0;
  std::size_t k = 0;
  for (int a = 0; a <= p; ++a) {
    e += bq[std::size_t(a)] * bq[std::size_t(a)] * sums[k++];
    Quad row = 0;
    for (int c = a + 1; c <= p; ++c) row += bq[std::size_t(c)] * sums[k++];
    e += 2 * bq[std::size_t(a)] * row;
  }
  const Quad yy = sums.back();
  if (!(e > yy * Quad(0x1p-60))) return false;
  sse = Extended(e);
  return true;
}

// X'X and X'Y summed in extended reals.
void ExtendedCrossProducts(const PManipMatMM& x, const PManipMatMM& y, PManipMatMM& xtx,
                           PManipMatMM& xty) {
  const int p = x.Cols();
  for (int a = 1; a <= p; ++a) {
    for (int c = 1; c <= p; ++c) xtx.At(a, c) = 0.0L;
    xty.At(a, 1) = 0.0L;
  }
  // One pass over the examples, a block of rows at a time: while the block is
  // in cache, each sum of X'X's upper triangle and of X'Y runs over its rows in
  // a register. Every sum still adds the examples in order, as X' X and X' Y do.
  constexpr int Block = 128;
  const int n = x.Rows();
  for (int first = 1; first <= n; first += Block) {
    const int last = std::min(n, first + Block - 1);
    for (int a = 0; a < p; ++a) {
      Extended* out = xtx.Row(a + 1);
      int c = a;
      for (; c + 3 < p; c += 4) {  // four sums share the load of X(i, a)
        Extended s0 = out[c], s1 = out[c + 1], s2 = out[c + 2], s3 = out[c + 3];
        for (int i = first; i <= last; ++i) {
          const Extended* xi = x.Row(i);
          const Extended xa = xi[a];
          s0 += xa * xi[c];
          s1 += xa * xi[c + 1];
          s2 += xa * xi[c + 2];
          s3 += xa * xi[c + 3];
        }
        out[c] = s0;
        out[c + 1] = s1;
        out[c + 2] = s2;
        out[c + 3] = s3;
      }
      for (; c < p; ++c) {
        Extended sum = out[c];
        for (int i = first; i <= last; ++i) {
          const Extended* xi = x.Row(i);
          sum += xi[a] * xi[c];
        }
        out[c] = sum;
      }
      Extended sum = xty.At(a + 1, 1);
      for (int i = first; i <= last; ++i) sum += x.Row(i)[a] * y.At(i, 1);
      xty.At(a + 1, 1) = sum;
    }
  }
  for (int a = 1; a <= p; ++a)
    for (int c = a + 1; c <= p; ++c) xtx.At(c, a) = xtx.At(a, c);
}

// True when X's last column holds one value other than 0 throughout.
bool LastColumnConstant(const PManipMatMM& x) {
  const int p = x.Cols();
  if (p == 0 || x.Rows() == 0 || x.At(1, p) == 0.0L) return false;
  for (int i = 2; i <= x.Rows(); ++i)
    if (x.At(i, p) != x.At(1, p)) return false;
  return true;
}

// X'X and X'Y into xtx and xty, exactly from 32-bit values; returns the sums
// of FloatCrossProducts then, nothing when the sums were extended-real ones.
// constantLast tells whether X's last column is a constant, yLargest the
// largest |Y| when the sums are returned.
std::vector<Quad> CrossProducts(const PManipMatMM& x, const PManipMatMM& y, PManipMatMM& xtx, PManipMatMM& xty,
                                bool& constantLast, double& yLargest) {
  std::vector<Quad> sums = FloatCrossProducts(x, y, constantLast, yLargest);
  if (sums.empty()) {
    ExtendedCrossProducts(x, y, xtx, xty);
    constantLast = LastColumnConstant(x);
  } else {
    StoreCrossProducts(sums, xtx, xty);
  }
  return sums;
}

// X'X (p x p) then X'Y as a p x (p + 1) matrix of binary128 values, row after
// row: from the sums of FloatCrossProducts when there are some, otherwise
// from the extended-real X'X and X'Y.
std::vector<Quad> NormalEquations(const std::vector<Quad>& sums, const PManipMatMM& xtx, const PManipMatMM& xty) {
  const int p = xtx.Rows();
  const std::size_t w = std::size_t(p) + 1;
  std::vector<Quad> g(std::size_t(p) * w);
  if (sums.empty()) {
    for (int a = 0; a < p; ++a) {
      for (int c = 0; c < p; ++c) g[std::size_t(a) * w + std::size_t(c)] = Quad(xtx.At(a + 1, c + 1));
      g[std::size_t(a) * w + std::size_t(p)] = Quad(xty.At(a + 1, 1));
    }
    return g;
  }
  std::size_t k = 0;
  for (int a = 0; a < p; ++a)
    for (int c = a; c <= p; ++c, ++k) {
      g[std::size_t(a) * w + std::size_t(c)] = sums[k];
      if (c < p) g[std::size_t(c) * w + std::size_t(a)] = sums[k];
    }
  return g;
}

// Solves the normal equations g = [X'X X'Y] (p x (p + 1), binary128) for b
// and (X'X)^-1, the constant first when constantLast (X's last column) and
// the other columns in order: the symmetric elimination's pivot of a column is
// the sum of squares of its residuals on the columns before it, and a pivot at
// most SingularRatio times the column's own sum of squares (a column whose
// residual keeps less than 1e-7 of its length) makes the matrix nearly
// singular: false then, b and the inverse left as they were. No pivot is
// compared with an absolute bound, so the decision and the solution do not
// depend on the columns' scales (exactly so for scales that are powers of 2).
bool SolveNormalEquations(const std::vector<Quad>& g, bool constantLast, PManipMatMM& b, PManipMatMM& inverse) {
  const int p = b.Rows();
  const std::size_t w = std::size_t(p) + 1;
  std::vector<int> order(static_cast<std::size_t>(p));
  for (int i = 0; i < p; ++i) order[std::size_t(i)] = constantLast ? (i + p - 1) % p : i;
  // X'X in the tested order, with X'Y and the identity beside it: p + 1 + p
  // columns. The elimination works on the upper triangle.
  const std::size_t cols = std::size_t(2 * p + 1);
  std::vector<Quad> m(std::size_t(p) * cols, Quad(0));
  auto at = [&](int r, int c) -> Quad& { return m[std::size_t(r) * cols + std::size_t(c)]; };
  for (int r = 0; r < p; ++r) {
    const std::size_t gr = std::size_t(order[std::size_t(r)]) * w;
    for (int c = 0; c < p; ++c) at(r, c) = g[gr + std::size_t(order[std::size_t(c)])];
    at(r, p) = g[gr + std::size_t(p)];
    at(r, p + 1 + r) = 1;
  }
  for (int i = 0; i < p; ++i) {
    const Quad pivot = at(i, i);
    const Quad diagonal = g[std::size_t(order[std::size_t(i)]) * (w + 1)];
    if (!(pivot > Quad(SingularRatio) * diagonal)) return false;
    for (int k = i + 1; k < p; ++k) {
      const Quad f = at(i, k) / pivot;
      if (f == 0) continue;
      for (int l = k; l < p; ++l) at(k, l) -= f * at(i, l);
      // The identity's column j has nothing in rows above j.
      for (int l = p; l <= p + 1 + i; ++l) at(k, l) -= f * at(i, l);
    }
  }
  // Back substitution for the p + 1 right-hand sides at once; by symmetry the
  // elimination's upper triangle serves.
  for (int i = p - 1; i >= 0; --i)
    for (int l = p; l <= 2 * p; ++l) {
      Quad v = at(i, l);
      for (int k = i + 1; k < p; ++k) v -= at(i, k) * at(k, l);
      at(i, l) = v / at(i, i);
    }
  for (int r = 0; r < p; ++r) {
    const int br = order[std::size_t(r)] + 1;
    b.At(br, 1) = Extended(at(r, p));
    for (int c = 0; c < p; ++c) inverse.At(br, order[std::size_t(c)] + 1) = Extended(at(r, p + 1 + c));
  }
  return true;
}


}  // namespace

void CrossProductsInto(const PManipMatMM& x, const PManipMatMM& y, PManipMatMM& xtx,
                       PManipMatMM& xty) {
  const int p = x.Cols();
  if (!HasShape(y, x.Rows(), 1) || !HasShape(xtx, p, p) || !HasShape(xty, p, 1)) Incompatible();
  bool constantLast = false;
  double yLargest = 0;
  CrossProducts(x, y, xtx, xty, constantLast, yLargest);
}

void LimitCrossProductsSimd(TCrossProductsSimd limit) { SimdLimit = limit; }

Extended ResidualSumOfSquares(const PManipMatMM& y, const PManipMatMM& x, const PManipMatMM& b) {
  const int p = x.Cols();
  if (!HasShape(y, x.Rows(), 1) || !HasShape(b, p, 1)) Incompatible();
  Extended sum = 0.0L;
  for (int i = 1; i <= x.Rows(); ++i) {
    const Extended* xi = x.Row(i);
    Extended fitted = 0.0L;
    for (int m = 0; m < p; ++m) fitted += xi[m] * b.At(m + 1, 1);
    const Extended e = y.At(i, 1) - fitted;
    sum += e * e;
  }
  return sum;
}

Extended FitOLS(const PManipMatMM& y, const PManipMatMM& x, PManipMatMM& b,
                 PManipMatMM& covariance, PManipMatMM& inverseXtX, TOLSWorkspace& work,
                 const char* singularMessage, void (*onStage)(int stage), TEndogenousSums* endogenous) {
  const int n = y.Rows();
  const int p = x.Cols();
  if (!HasShape(y, x.Rows(), 1) || !HasShape(b, p, 1) || !HasShape(covariance, p, p) ||
      !HasShape(inverseXtX, p, p) || !HasShape(work.XtX, p, p) || !HasShape(work.XtY, p, 1))
    Incompatible();
  auto stage = [onStage](int k) {
    if (onStage) onStage(k);
  };
  TFloatFaultScope faults;

  // Of 32-bit values, the sums in binary128 also give e'e without a second pass.
  bool constantLast = false;
  double yLargest = 0;
  const std::vector<Quad> sums = CrossProducts(x, y, work.XtX, work.XtY, constantLast, yLargest);
  faults.Check();
  stage(1);

  // With fewer examples than coefficients X'X has rank n < p: it is singular
  // even when rounding leaves every pivot above the threshold.
  if (n < p) throw EInvalidOperation(singularMessage);
  const std::vector<Quad> g = NormalEquations(sums, work.XtX, work.XtY);
  if (!SolveNormalEquations(g, constantLast, b, inverseXtX)) throw EInvalidOperation(singularMessage);
  if (endogenous) {
    // With the constant among 32-bit values, X'Y holds its multiple of the
    // sum of Y, and SCT = Y'Y - (sum of Y)^2 / n in binary128.
    endogenous->Known = !sums.empty() && constantLast;
    if (endogenous->Known) {
      const Quad total = g[std::size_t(p - 1) * std::size_t(p + 1) + std::size_t(p)] / Quad(x.At(1, p));
      const Quad sct = sums.back() - total * total / Quad(n);
      endogenous->Total = sct > 0 ? Extended(sct) : 0.0L;
      endogenous->Largest = Extended(yLargest);
    }
  }
  faults.Check();
  stage(2);
  stage(3);

  Extended sse = 0;
  if (sums.empty() || !ResidualSumFromCrossProducts(sums, b, sse)) sse = ResidualSumOfSquares(y, x, b);
  faults.Check(sse);
  stage(4);
  stage(5);

  const Extended sigma2 = sse / Extended(n - p);
  faults.Check(sigma2);
  stage(6);
  stage(7);

  CopyInto(inverseXtX, covariance);
  stage(8);
  for (int i = 1; i <= p; ++i)
    for (int j = 1; j <= p; ++j) covariance.At(i, j) *= sigma2;
  faults.Check();
  stage(9);
  stage(10);
  return sigma2;
}

Extended ComputeOLSInto(const PManipMatMM& y, const PManipMatMM& x, PManipMatMM& b,
                         PManipMatMM& covariance, PManipMatMM& inverseXtX,
                         TOLSWorkspace& work) {
  return FitOLS(y, x, b, covariance, inverseXtX, work, MsgSingularMatrixInto, nullptr);
}

}  // namespace varnel
