/*
 * Converts text between UTF-8 and the UTF-16 units of Java strings, one code point at a time.
 * Going to Java, decode() reads a code point and toJava() stores it as one unit or a surrogate
 * pair; coming back, toUtf8() joins the pairs and encode() writes the bytes. Malformed input in
 * either direction becomes U+FFFD instead of an error.
 */
#include "platform/bridge/jni/jni_text.h"

#include <vector>

namespace eng::jni {

namespace {

// Decodes one code point; a malformed sequence gives U+FFFD and skips one byte.
char32_t decode(std::string_view s, size_t& i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + size_t(len) > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The mask keeps the lead byte's payload: for len 3 it is 0x0F, so 0xE2 gives 2.
  char32_t cp = len == 1 ? c : c & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    if ((b(i + size_t(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b(i + size_t(k)) & 0x3F);
  }
  // The smallest value each length may carry: C0 80 decodes to 0, below 0x80, so it is refused.
  static const char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  i += size_t(len);
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

void encode(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

jstring toJava(JNIEnv* e, std::string_view utf8) {
  std::vector<jchar> units;
  units.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = decode(utf8, i);
    if (cp >= 0x10000) {
      // U+1F600 becomes 0xD83D, 0xDE00.
      units.push_back(jchar(0xD800 + ((cp - 0x10000) >> 10)));
      units.push_back(jchar(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      units.push_back(jchar(cp));
    }
  }
  // An empty vector's data() may be null, so NewString gets a real address with length 0.
  static const jchar kNone = 0;
  return e->NewString(units.empty() ? &kNone : units.data(), jsize(units.size()));
}

std::string toUtf8(JNIEnv* e, jstring s) {
  std::string out;
  if (!s) return out;
  const jsize n = e->GetStringLength(s);
  std::vector<jchar> units(static_cast<size_t>(n));
  e->GetStringRegion(s, 0, n, units.data());
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (char32_t(units[++i]) - 0xDC00);
    else if (cp >= 0xD800 && cp < 0xE000)
      cp = 0xFFFD;
    encode(cp, out);
  }
  return out;
}

}  // namespace eng::jni
