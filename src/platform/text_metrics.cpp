/*
 * Measures text from two constant tables of advance widths, one for each weight, so no font is
 * loaded. Text is decoded from UTF-8 one code point at a time, the advances are added up in whole
 * font units, and the sum is scaled to pixels once per line. MeasureText splits its text at
 * newlines and combines the results of the lines. No state is kept between calls.
 */
#include "platform/text_metrics.hpp"

#include <algorithm>
#include <array>

namespace kb {
namespace {

constexpr unsigned kFirst = 32;
// A table index is the code point minus kFirst, so the last slot, 223, is code point 255.
constexpr unsigned kCount = 224;  // 32..255

// Font units (2048 per em) as stb_truetype reads them from DejaVuSans.ttf and
// DejaVuSans-Bold.ttf (fonts-dejavu-core 2.37).
struct FaceMetrics {
  // Descent is negative, so the full height is ascent - descent: 1901 + 483 = 2384 units.
  int ascent, descent, lineGap;
  std::array<short, kCount> advance;
};

// Regular: ascent 1901 descent -483 gap 0
constexpr FaceMetrics kRegular{1901, -483, 0, {
    651, 821, 942, 1716, 1303, 1946, 1597, 563, 799, 799, 1024, 1716, 651, 739, 651, 690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690, 690, 1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604, 604, 1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799, 690, 799, 1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721, 1300, 1298, 569, 569, 1186, 569, 1995, 1298, 1253,
    1300, 1300, 842, 1067, 803, 1298, 1212, 1675, 1212, 1212, 1075, 1303, 690, 1303, 1716, 1229,
    1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229,
    1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229,
    651, 821, 1303, 1303, 1303, 1303, 690, 1024, 1024, 2048, 965, 1253, 1716, 739, 2048, 1024,
    1024, 1716, 821, 821, 1024, 1303, 1303, 651, 1024, 821, 965, 1253, 1985, 1985, 1985, 1087,
    1401, 1401, 1401, 1401, 1401, 1401, 1995, 1430, 1294, 1294, 1294, 1294, 604, 604, 604, 604,
    1587, 1532, 1612, 1612, 1612, 1612, 1612, 1716, 1612, 1499, 1499, 1499, 1499, 1251, 1239, 1290,
    1255, 1255, 1255, 1255, 1255, 1255, 2011, 1126, 1260, 1260, 1260, 1260, 569, 569, 569, 569,
    1253, 1298, 1253, 1253, 1253, 1253, 1253, 1716, 1253, 1298, 1298, 1298, 1298, 1212, 1300, 1212,
}};
// Bold: ascent 1901 descent -483 gap 0
constexpr FaceMetrics kBold{1901, -483, 0, {
    713, 934, 1067, 1716, 1425, 2052, 1786, 627, 936, 936, 1071, 1716, 778, 850, 778, 748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819, 819, 1716, 1716, 1716, 1188,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762, 762, 1587, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1483, 1485, 936, 748, 936, 1716, 1024,
    1024, 1382, 1466, 1214, 1466, 1389, 891, 1466, 1458, 702, 702, 1362, 702, 2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979, 1458, 1335, 1892, 1321, 1335, 1192, 1458, 748, 1458, 1716, 1229,
    1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229,
    1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229, 1229,
    713, 934, 1425, 1425, 1303, 1425, 748, 1024, 1024, 2048, 1155, 1323, 1716, 850, 2048, 1024,
    1024, 1716, 897, 897, 1024, 1507, 1303, 778, 1024, 897, 1155, 1323, 2120, 2120, 2120, 1188,
    1585, 1585, 1585, 1585, 1585, 1585, 2222, 1503, 1399, 1399, 1399, 1399, 762, 762, 762, 762,
    1716, 1714, 1741, 1741, 1741, 1741, 1741, 1716, 1741, 1663, 1663, 1663, 1663, 1483, 1511, 1473,
    1382, 1382, 1382, 1382, 1382, 1382, 2146, 1214, 1389, 1389, 1389, 1389, 702, 702, 702, 702,
    1407, 1458, 1407, 1407, 1407, 1407, 1407, 1716, 1407, 1458, 1458, 1458, 1458, 1335, 1466, 1335,
}};

const FaceMetrics& Face(bool bold) { return bold ? kBold : kRegular; }
// Pixels per font unit at `size`: the size is the ascent-to-descent height.
float UnitScale(const FaceMetrics& f, float size) { return size / static_cast<float>(f.ascent - f.descent); }

// The next code point of UTF-8 text from `i`; an invalid byte reads as '?'.
unsigned NextCodePoint(const std::string& s, std::size_t& i) {
  // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and pass
  // for ASCII below.
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  std::size_t extra = 0;
  unsigned cp = 0;
  // The lead byte's top bits tell how many continuation bytes follow, and its low bits start the
  // code point. A stray continuation byte matches no case and leaves extra at 0.
  if ((c & 0xE0u) == 0xC0u) extra = 1, cp = c & 0x1Fu;
  else if ((c & 0xF0u) == 0xE0u) extra = 2, cp = c & 0x0Fu;
  else if ((c & 0xF8u) == 0xF0u) extra = 3, cp = c & 0x07u;
  // The last continuation byte must lie inside the string before the loop reads it.
  bool ok = extra > 0 && i + extra < s.size();
  for (std::size_t k = 1; ok && k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0u) != 0x80u) ok = false;
    // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 233.
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // A bad sequence moves on by one byte only, so decoding resumes at the very next byte. A cut-off
  // E2 82 at the end of the text reads as two '?'.
  i += ok ? extra + 1 : 1;
  return ok ? cp : '?';
}

}  // namespace

float TextLineWidth(const std::string& line, float size, bool bold) {
  const FaceMetrics& f = Face(bold);
  long units = 0;
  for (std::size_t i = 0; i < line.size();) {
    unsigned cp = NextCodePoint(line, i);
    // Control characters such as tab become '?' too, which keeps the index below inside the table.
    if (cp < kFirst || cp >= kFirst + kCount) cp = '?';
    units += f.advance[cp - kFirst];
  }
  // At size 24 a regular 'A' of 1401 units is 1401 * 24 / 2384, about 14.1 pixels wide.
  return static_cast<float>(units) * UnitScale(f, size);
}

float TextLineHeight(float size, bool bold) {
  const FaceMetrics& f = Face(bold);
  // Both faces have a line gap of 0, so the result is size itself, up to rounding.
  return static_cast<float>(f.ascent - f.descent + f.lineGap) * UnitScale(f, size);
}

float TextAscent(float size, bool bold) {
  const FaceMetrics& f = Face(bold);
  return static_cast<float>(f.ascent) * UnitScale(f, size);
}

TextSize MeasureText(const std::string& text, float size, bool bold) {
  TextSize out;
  int lines = 0;
  std::size_t start = 0;
  // The body runs at least once: empty text counts as one line of zero width, and "a\n" as two
  // lines.
  while (true) {
    const std::size_t nl = text.find('\n', start);
    // A count of npos takes the rest of the text. After a trailing newline start equals
    // text.size(), where substr still gives an empty string.
    out.width = std::max(out.width, TextLineWidth(text.substr(start, nl == std::string::npos ? nl : nl - start), size, bold));
    ++lines;
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  out.height = static_cast<float>(lines) * TextLineHeight(size, bold);
  return out;
}

}  // namespace kb
