/*
 * Compresses and restores byte blocks by replacing repeats found in a 4096-byte ring with length
 * and distance pairs, and coding literals and lengths with an adaptive Huffman tree. The encoder
 * finds matches through binary search trees over the ring; the decoder needs only the ring itself.
 * No code table is stored: both sides start from the same tree and ring contents and update the
 * tree after each symbol, so any change to one side's order of steps or starting state must be
 * made on the other. The output starts with the uncompressed size in four bytes, low byte first.
 */
#include "core/data/files/ULzh.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace varnel {

namespace {

// Must stay a power of two, because ring positions wrap with "& (N - 1)".
constexpr int N = 4096;                     // ring buffer size
constexpr int F = 60;                       // look-ahead and longest match
constexpr int Threshold = 2;                // longer matches are coded
constexpr int Nil = N;                      // leaf of the search trees
constexpr int NChar = 256 - Threshold + F;  // 314 symbols: literals, then lengths 3..60
constexpr int T = NChar * 2 - 1;            // 627 nodes
constexpr int R = T - 1;                    // root
// When the root's count gets here the tree is rebuilt with halved counts. The limit stays below
// the 0xFFFF sentinel in Freq[T] and keeps codes within the 24 bits PutBits takes.
constexpr unsigned MaxFreq = 0x8000;

const char* const NoMemoryText = "LZH : Cannot get memory for dictionary tables";
const char* const TruncatedText = "LZH : compressed data truncated or corrupt";

// The fixed code of the upper 6 bits of a match position: code lengths, and the
// codes themselves left-aligned in a byte (a canonical code: 1 code of 3 bits,
// 3 of 4, 8 of 5, 12 of 6, 24 of 7, 16 of 8).
constexpr std::array<uint8_t, 64> PLen = {
    3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6,
    6, 6, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    7, 7, 7, 7, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};

struct PositionTables {
  std::array<uint8_t, 64> PCode{};   // encoding: code values
  std::array<uint8_t, 256> DCode{};  // decoding: upper 6 bits by first byte
  std::array<uint8_t, 256> DLen{};   // decoding: code length by first byte
};

// Each code fills every table entry whose byte begins with it. Entry 1 has 4 bits and code 2, so
// PCode is 0x20 and the bytes 0x20 to 0x2F all decode to 1.
constexpr PositionTables MakePositionTables() {
  PositionTables t;
  unsigned code = 0;  // canonical assignment, in table order
  int len = PLen[0];
  for (int i = 0; i < 64; ++i) {
    code <<= (PLen[i] - len);
    len = PLen[i];
    t.PCode[i] = static_cast<uint8_t>(code << (8 - len));
    for (unsigned b = 0; b < (1u << (8 - len)); ++b) {
      t.DCode[t.PCode[i] + b] = static_cast<uint8_t>(i);
      t.DLen[t.PCode[i] + b] = static_cast<uint8_t>(len);
    }
    ++code;
  }
  return t;
}

constexpr PositionTables Tables = MakePositionTables();
static_assert(Tables.PCode[1] == 0x20 && Tables.PCode[4] == 0x50 && Tables.PCode[12] == 0x90 &&
              Tables.PCode[24] == 0xC0 && Tables.PCode[48] == 0xF0 && Tables.PCode[63] == 0xFF);

// The adaptive Huffman tree shared by coder and decoder.
struct HuffTree {
  unsigned Freq[T + 1];
  int Prnt[T + NChar];  // parents; [T..T+NChar-1] locate the leaves of the symbols
  int Son[T];           // children: Son[i] and Son[i] + 1

  void Start() {
    for (int i = 0; i < NChar; ++i) {
      Freq[i] = 1;
      Son[i] = i + T;
      Prnt[i + T] = i;
    }
    for (int i = 0, j = NChar; j <= R; i += 2, ++j) {
      Freq[j] = Freq[i] + Freq[i + 1];
      Son[j] = i;
      Prnt[i] = Prnt[i + 1] = j;
    }
    // A sentinel above any count, which stops the scan in Update; the 0 parent of the root ends
    // its climb.
    Freq[T] = 0xFFFF;
    Prnt[R] = 0;
  }

  // Rebuilds the tree from the leaves with their frequencies halved.
  void Reconstruct() {
    int j = 0;
    for (int i = 0; i < T; ++i) {
      if (Son[i] >= T) {
        // Rounding up keeps every count at 1 or more, so no symbol loses its code.
        Freq[j] = (Freq[i] + 1) / 2;
        Son[j] = Son[i];
        ++j;
      }
    }
    for (int i = 0, n = NChar; n < T; i += 2, ++n) {
      const unsigned f = Freq[n] = Freq[i] + Freq[i + 1];
      // Finds the place of the new parent among the sorted nodes, after those of equal count. The
      // scan stops at i + 1 at the latest, as the sum exceeds either child, so the children never
      // move.
      int k = n - 1;
      while (f < Freq[k]) --k;
      ++k;
      const size_t moved = static_cast<size_t>(n - k);
      std::memmove(&Freq[k + 1], &Freq[k], moved * sizeof Freq[0]);
      Freq[k] = f;
      std::memmove(&Son[k + 1], &Son[k], moved * sizeof Son[0]);
      Son[k] = i;
    }
    for (int i = 0; i < T; ++i) {
      const int k = Son[i];
      if (k >= T) {
        Prnt[k] = i;
      } else {
        Prnt[k] = Prnt[k + 1] = i;
      }
    }
  }

  // Counts one more occurrence of symbol c and restores the sibling order.
  void Update(int c) {
    if (Freq[R] == MaxFreq) Reconstruct();
    c = Prnt[c + T];
    do {
      // If the raised count breaks the order, the node trades places with the last node of a
      // smaller count. On a fresh tree, node 0 goes from 1 to 2 and swaps with node 313, the last
      // one holding 1; the climb then goes on from 313.
      const unsigned k = ++Freq[c];
      int l = c + 1;
      if (k > Freq[l]) {
        while (k > Freq[++l]) {
        }
        --l;
        Freq[c] = Freq[l];
        Freq[l] = k;

        const int i = Son[c];
        Prnt[i] = l;
        // An inner node has two children to redirect, a leaf only its one locator entry.
        if (i < T) Prnt[i + 1] = l;

        const int j = Son[l];
        Son[l] = i;
        Prnt[j] = c;
        if (j < T) Prnt[j + 1] = c;
        Son[c] = j;

        c = l;
      }
    } while ((c = Prnt[c]) != 0);
  }
};

struct Encoder {
  HuffTree Tree;
  // The F - 1 extra bytes repeat the start of the ring, so a string of F bytes can be compared
  // from any position without wrapping.
  uint8_t Text[N + F - 1];
  int LSon[N + 1];
  // Entries N + 1 to N + 256 are the roots of 256 trees, one per first byte; a root has only a
  // right child.
  int RSon[N + 257];
  int Dad[N + 1];
  int MatchPosition = 0;
  int MatchLength = 0;

  std::vector<uint8_t>* Out = nullptr;
  uint32_t Bits = 0;
  int BitCount = 0;

  // Fewer than 8 bits stay pending between calls, so at most 7 + 24 = 31 are held at once.
  void PutBits(uint32_t value, int count) {
    // count <= 24, BitCount < 8 on entry
    Bits = (Bits << count) | value;
    BitCount += count;
    while (BitCount >= 8) {
      BitCount -= 8;
      Out->push_back(static_cast<uint8_t>(Bits >> BitCount));
    }
    Bits &= (1u << BitCount) - 1;
  }
  void Flush() {
    if (BitCount > 0) Out->push_back(static_cast<uint8_t>(Bits << (8 - BitCount)));
    Bits = 0;
    BitCount = 0;
  }

  void InitTree() {
    for (int i = N + 1; i <= N + 256; ++i) RSon[i] = Nil;
    // A Nil parent means "not in a tree", which lets DeleteNode skip positions never inserted.
    for (int i = 0; i < N; ++i) Dad[i] = Nil;
  }

  // Adds the string at r to its tree and, on the way down, leaves the longest match in MatchLength
  // and its distance less one in MatchPosition. Run reads both, so the string to be coded must be
  // the last one inserted.
  void InsertNode(int r) {
    int cmp = 1;
    const uint8_t* key = &Text[r];
    int p = N + 1 + key[0];
    RSon[r] = LSon[r] = Nil;
    MatchLength = 0;
    for (;;) {
      if (cmp >= 0) {
        if (RSon[p] != Nil) {
          p = RSon[p];
        } else {
          RSon[p] = r;
          Dad[r] = p;
          return;
        }
      } else {
        if (LSon[p] != Nil) {
          p = LSon[p];
        } else {
          LSon[p] = r;
          Dad[r] = p;
          return;
        }
      }
      int i = 1;
      for (; i < F; ++i) {
        if ((cmp = key[i] - Text[p + i]) != 0) break;
      }
      if (i > Threshold) {
        const int distance = ((r - p) & (N - 1)) - 1;
        if (i > MatchLength) {
          MatchPosition = distance;
          if ((MatchLength = i) >= F) break;
        }
        if (i == MatchLength && distance < MatchPosition) MatchPosition = distance;  // the nearer wins
      }
    }
    // a match of the full length: r replaces p in the tree
    Dad[r] = Dad[p];
    LSon[r] = LSon[p];
    RSon[r] = RSon[p];
    // The child may be Nil; Dad has a spare entry at that index, so the write needs no test.
    Dad[LSon[p]] = r;
    Dad[RSon[p]] = r;
    if (RSon[Dad[p]] == p) {
      RSon[Dad[p]] = r;
    } else {
      LSon[Dad[p]] = r;
    }
    Dad[p] = Nil;
  }

  // With two children, the node is replaced by the rightmost node of its left subtree, which keeps
  // the tree sorted.
  void DeleteNode(int p) {
    if (Dad[p] == Nil) return;
    int q;
    if (RSon[p] == Nil) {
      q = LSon[p];
    } else if (LSon[p] == Nil) {
      q = RSon[p];
    } else {
      q = LSon[p];
      if (RSon[q] != Nil) {
        do {
          q = RSon[q];
        } while (RSon[q] != Nil);
        RSon[Dad[q]] = LSon[q];
        Dad[LSon[q]] = Dad[q];
        LSon[q] = LSon[p];
        Dad[LSon[p]] = q;
      }
      RSon[q] = RSon[p];
      Dad[RSon[p]] = q;
    }
    Dad[q] = Dad[p];
    if (RSon[Dad[p]] == p) {
      RSon[Dad[p]] = q;
    } else {
      LSon[Dad[p]] = q;
    }
    Dad[p] = Nil;
  }

  void EncodeChar(int c) {
    // the path from the leaf up to the root, read back as the code
    uint32_t code = 0;
    int length = 0;
    int k = Tree.Prnt[c + T];
    do {
      if (k & 1) code |= 1u << length;  // odd node: the bigger brother
      ++length;
    } while ((k = Tree.Prnt[k]) != R);
    // Bits were gathered from the leaf up, so the branch nearest the root is the highest bit and
    // goes out first, as DecodeChar needs.
    PutBits(code, length);
    Tree.Update(c);
  }

  // Position 100 is 1 * 64 + 36: the 4-bit code 0010 for the 1, then 36 as the plain bits 100100.
  void EncodePosition(int c) {
    const int i = c >> 6;
    PutBits(Tables.PCode[i] >> (8 - PLen[i]), PLen[i]);
    PutBits(static_cast<uint32_t>(c & 0x3F), 6);
  }

  void Run(std::span<const uint8_t> data, std::vector<uint8_t>& out) {
    Out = &out;
    const size_t size = data.size();
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(size >> (8 * b)));
    // Empty input gives just the four size bytes.
    if (size == 0) return;
    size_t next = 0;
    auto get = [&](int& c) {
      if (next >= size) return false;
      c = data[next++];
      return true;
    };

    Tree.Start();
    InitTree();
    // The zeros and spaces must match the decoder's starting ring.
    std::memset(Text, 0, sizeof Text);
    int s = 0;
    int r = N - F;
    std::memset(Text, ' ', static_cast<size_t>(r));
    int len = 0;
    int c = 0;
    for (; len < F && get(c); ++len) Text[r + len] = static_cast<uint8_t>(c);
    // Enters the strings of spaces before the data, so that leading spaces can already be coded as
    // a match.
    for (int i = 1; i <= F; ++i) InsertNode(r - i);
    InsertNode(r);
    do {
      // Near the end a match may run into stale bytes beyond the len bytes left.
      if (MatchLength > len) MatchLength = len;
      if (MatchLength <= Threshold) {
        MatchLength = 1;
        EncodeChar(Text[r]);
      } else {
        EncodeChar(255 - Threshold + MatchLength);
        EncodePosition(MatchPosition);
      }
      // Saved because InsertNode overwrites MatchLength in the loop below.
      const int lastMatchLength = MatchLength;
      int i = 0;
      for (; i < lastMatchLength && get(c); ++i) {
        // The oldest string leaves its tree before its bytes change, since the tree order rests on
        // them. s stays F positions ahead of r.
        DeleteNode(s);
        Text[s] = static_cast<uint8_t>(c);
        if (s < F - 1) Text[s + N] = static_cast<uint8_t>(c);
        s = (s + 1) & (N - 1);
        r = (r + 1) & (N - 1);
        InsertNode(r);
      }
      // Once the input has run out, the window still advances over the rest of the match, while
      // len counts down the bytes left to code.
      while (i++ < lastMatchLength) {
        DeleteNode(s);
        s = (s + 1) & (N - 1);
        r = (r + 1) & (N - 1);
        if (--len) InsertNode(r);
      }
    } while (len > 0);
    Flush();
  }
};

struct Decoder {
  HuffTree Tree;
  uint8_t Text[N];

  const uint8_t* In = nullptr;
  size_t InSize = 0;
  size_t BitPos = 0;  // bits consumed; bits past the end read as 0

  // Reading past the end is tolerated here; Run raises the error after the symbol that did so.
  unsigned GetBit() {
    const size_t byte = BitPos >> 3;
    const unsigned bit = byte < InSize ? (In[byte] >> (7 - (BitPos & 7))) & 1u : 0u;
    ++BitPos;
    return bit;
  }
  unsigned GetByte() {
    unsigned v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 1) | GetBit();
    return v;
  }

  int DecodeChar() {
    int c = Tree.Son[R];
    while (c < T) c = Tree.Son[c + static_cast<int>(GetBit())];
    c -= T;
    Tree.Update(c);
    return c;
  }

  int DecodePosition() {
    unsigned i = GetByte();
    const unsigned upper = unsigned{Tables.DCode[i]} << 6;
    // The code and the 6 plain bits take DLen + 6 bits, of which 8 are already read. For position
    // 100 the first byte is 0x29; two more zero bits give 0xA4, whose low 6 bits are 36.
    for (int j = Tables.DLen[i] - 2; j > 0; --j) i = (i << 1) + GetBit();
    return static_cast<int>(upper | (i & 0x3F));
  }

  void Run(std::span<const uint8_t> data, std::vector<uint8_t>& out) {
    if (data.size() < 4) throw ELzhError(TruncatedText);
    const int32_t size = static_cast<int32_t>(uint32_t{data[0]} | (uint32_t{data[1]} << 8) |
                                              (uint32_t{data[2]} << 16) | (uint32_t{data[3]} << 24));
    if (size < 0) throw ELzhError(TruncatedText);
    if (size == 0) return;
    In = data.data() + 4;
    InSize = data.size() - 4;
    // Caps the reservation by what the input could yield: 6 bytes after the header allow at most
    // 48 * 60 = 2880 bytes, whatever size is announced.
    const size_t availableBits = InSize * 8;
    // each symbol takes at least one bit and gives at most F bytes
    out.reserve(std::min<size_t>(static_cast<size_t>(size), availableBits * F));

    Tree.Start();
    std::memset(Text, ' ', N - F);
    std::memset(Text + (N - F), 0, F);
    int r = N - F;
    const size_t total = static_cast<size_t>(size);
    while (out.size() < total) {
      const int c = DecodeChar();
      if (c < 256) {
        out.push_back(static_cast<uint8_t>(c));
        Text[r++] = static_cast<uint8_t>(c);
        r &= N - 1;
      } else {
        const int from = (r - DecodePosition() - 1) & (N - 1);
        const int length = c - 255 + Threshold;
        if (out.size() + static_cast<size_t>(length) > total) throw ELzhError(TruncatedText);
        // Copies byte by byte because the source may overlap the bytes being written: position 0
        // with length 5 repeats the last byte five times.
        for (int k = 0; k < length; ++k) {
          const uint8_t b = Text[(from + k) & (N - 1)];
          out.push_back(b);
          Text[r++] = b;
          r &= N - 1;
        }
      }
      if (BitPos > availableBits) throw ELzhError(TruncatedText);
    }
  }
};

// Puts the large tables on the heap and turns a failure to get them into ELzhError; a failure to
// grow the output still surfaces as std::bad_alloc.
template <typename Coder>
std::unique_ptr<Coder> AllocateTables() {
  try {
    return std::make_unique<Coder>();
  } catch (const std::bad_alloc&) {
    throw ELzhError(NoMemoryText);
  }
}

}  // namespace

std::vector<uint8_t> LzhCompress(std::span<const uint8_t> data) {
  // The decoder reads the size as a signed 32-bit number and refuses negative ones.
  if (data.size() > 0x7FFFFFFFu) throw ELzhError("LZH : stream too large");
  std::vector<uint8_t> out;
  out.reserve(data.size() / 2 + 16);
  AllocateTables<Encoder>()->Run(data, out);
  return out;
}

// Bytes after the last needed symbol are ignored; on an error the partial output is discarded with
// the exception.
std::vector<uint8_t> LzhDecompress(std::span<const uint8_t> compressed) {
  std::vector<uint8_t> out;
  AllocateTables<Decoder>()->Run(compressed, out);
  return out;
}

}  // namespace varnel
