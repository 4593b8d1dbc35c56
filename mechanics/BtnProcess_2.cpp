/*
 * Judges a typed answer by bringing both texts to one form: each is trimmed, decoded from UTF-8,
 * lowered letter by letter and encoded again, then the two are compared byte for byte. Only when
 * that fails, and the answer has a colon, are both read as times. OK starts the animation and
 * schedules the check, which reads the field when it runs, so edits made during the delay still
 * count.
 */
#include "mechanics/BtnProcess_2.h"

#include <string>

#include "core/Play.h"
#include "engine/core/RegisterClass.h"

namespace {
char32_t LowerOf(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c < 0xC0) return c;
    if (c <= 0xDE) return c == 0xD7 ? c : c + 32;  // À..Þ, not ×
    // Has to stand before the pair rule below, which would turn the even 0x130 into 0x131, the
    // dotless ı.
    if (c == 0x130) return U'i';                   // İ
    // Its small letter lies back in Latin-1, outside the pairs.
    if (c == 0x178) return 0xFF;                   // Ÿ
    // Latin Extended-A pairs capitals and small letters; the pairing flips parity twice.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c % 2 == 0 ? c + 1 : c;
    // In these two runs the capitals are odd: 0x139 gives 0x13A, while 0x13A is even and stays.
    // 0x138 is in neither rule, as it has no capital partner.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return c % 2 == 1 ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;  // Greek
    if (c >= 0x400 && c <= 0x40F) return c + 80;                // Cyrillic Ѐ..Џ
    if (c >= 0x410 && c <= 0x42F) return c + 32;                // Cyrillic А..Я
    return c;
}

std::string Trimmed(const std::string& s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    size_t b = 0, e = s.size();
    while (b < e && space(s[b])) ++b;
    while (e > b && space(s[e - 1])) --e;
    return s.substr(b, e - b);
}

bool Digits(const std::string& s, size_t from, size_t to) {
    if (from >= to) return false;
    for (size_t i = from; i < to; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// Hours and minutes of "H:MM", "HH.MM" or, without a separator, "HMM"/"HHMM"; false for anything else.
bool ReadTime(const std::string& s, int& hours, int& minutes) {
    size_t sep = s.find_first_of(":.");
    // Without a separator the last two characters are the minutes: "930" gives hoursEnd 1 and
    // reads as 9 and 30. Text shorter than three gives 0, which the next check refuses.
    size_t hoursEnd = sep == std::string::npos ? (s.size() >= 3 ? s.size() - 2 : 0) : sep;
    size_t minutesFrom = sep == std::string::npos ? hoursEnd : sep + 1;
    // minutesFrom never exceeds the size, so the unsigned subtraction cannot wrap; "10:" leaves 0
    // and is refused.
    if (hoursEnd < 1 || hoursEnd > 2 || s.size() - minutesFrom != 2) return false;
    // Keeps std::stoi from throwing on letters and from accepting signs or spaces.
    if (!Digits(s, 0, hoursEnd) || !Digits(s, minutesFrom, s.size())) return false;
    hours = std::stoi(s.substr(0, hoursEnd));
    minutes = std::stoi(s.substr(minutesFrom));
    return true;
}

// Writes the shortest UTF-8 form, six bits to each trailing byte: à, 0xE0, becomes 0xC3 0xA0.
void Encode(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
}  // namespace

std::string BtnProcess_2::ToLower(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        auto b = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the length; 0 marks a trailing byte or an impossible lead.
        int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text is refused here, before its missing bytes
        // could be read.
        bool whole = n > 0 && i + n <= utf8.size();
        for (int k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
        if (!whole) {  // not UTF-8: the byte stays as it is
            out += utf8[i++];
            continue;
        }
        // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four.
        char32_t c = n == 1 ? b : b & (0xFF >> (n + 1));
        for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        Encode(LowerOf(c), out);
        i += n;
    }
    return out;
}

bool BtnProcess_2::Accepts(const std::string& answer, const std::string& typed) {
    std::string a = ToLower(Trimmed(answer)), t = ToLower(Trimmed(typed));
    if (a == t) return true;
    // A time (an answer with a colon; 3.14 is a number): the field shows no separator of its own, so 1025,
    // 10.25 and 10:25 all mean 10:25.
    int ah, am, th, tm;
    // The order matters: the numbers are compared only after both ReadTime calls have filled them.
    // They are compared as values, so "09:05" matches 9:05.
    return a.find(':') != std::string::npos && ReadTime(a, ah, am) && ReadTime(t, th, tm) && ah == th &&
           am == tm;
}

void BtnProcess_2::Btn_Ok() {
    play::ButtonAnim();
    Invoke<&BtnProcess_2::Btn_OkProcess>(_timeShowEffectCheck);
}

void BtnProcess_2::Btn_OkProcess() {
    // Without a field an empty text is judged, which is right only for a blank answer.
    _strTextInput = _editText ? _editText->text() : std::string();
    // The field keeps its text.
    bool right = Accepts(_strAnswer, _strTextInput);
    play::Verdict(right);
}

void BtnProcess_2::Register() {
    ST_REGISTER(BtnProcess_2, _strAnswer, _editText, _timeShowEffectCheck)
        .Method("Btn_Ok", &BtnProcess_2::Btn_Ok)
        .Method("Btn_OkProcess", &BtnProcess_2::Btn_OkProcess);
}
