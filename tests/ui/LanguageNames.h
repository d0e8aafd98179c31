#pragma once
// The interface languages by their own names, as the language list offers
// them (six end with an invisible left-to-right mark).

#include <array>

namespace testdata {

inline constexpr std::array<const char*, 99> kNativeLanguageNames = {
    "Afrikaans",  // 0 Afrikaans
    "Afrikaans",  // 1 Afrikaans
    "Amharic",  // 2 Amharic
    "العربية",  // 3 Arabic
    "azərbaycan dili",  // 4 Azerbaijani
    "беларуская мова",  // 5 Belarusian
    "български език",  // 6 Bulgarian
    "বাংলা",  // 7 Bengali
    "bosanski jezik",  // 8 Bosnian
    "català, valencià",  // 9 Catalan
    "corsu, lingua corsa",  // 10 Corsican
    "čeština, český jazyk",  // 11 Czech
    "Cymraeg",  // 12 Welsh
    "dansk",  // 13 Danish
    "Deutsch",  // 14 German
    "ελληνικά",  // 15 Greek
    "English",  // 16 English
    "Esperanto",  // 17 Esperanto
    "Español",  // 18 Spanish
    "eesti, eesti keel",  // 19 Estonian
    "euskara, euskera",  // 20 Basque
    "فارسی",  // 21 Persian
    "suomi, suomen kieli",  // 22 Finnish
    "français, langue française",  // 23 French
    "Frysk",  // 24 WesternFrisian
    "Gaeilge",  // 25 Irish
    "Gàidhlig",  // 26 Gaelic
    "Galego",  // 27 Galician
    "ગુજરાતી",  // 28 Gujarati
    "(Hausa) هَوُسَ",  // 29 Hausa
    "עברית",  // 30 Hebrew
    "हिन्दी, हिंदी",  // 31 Hindi
    "Hiri Motu",  // 32 Hiri Motu
    "hrvatski jezik",  // 33 Croatian
    "Kreyòl ayisyen",  // 34 Haitian
    "magyar",  // 35 Hungarian
    "Armenian",  // 36 Armenian
    "Bahasa Indonesia",  // 37 Indonesian
    "Asụsụ Igbo",  // 38 Igbo
    "Íslenska",  // 39 Icelandic
    "Italiano",  // 40 Italian
    "日本語 (にほんご)",  // 41 Japanese
    "ꦧꦱꦗꦮ, Basa Jawa",  // 42 Javanese
    "Georgian",  // 43 Georgian
    "қазақ тілі",  // 44 Kazakh
    "CentralKhmer",  // 45 CentralKhmer
    "ಕನ್ನಡ",  // 46 Kannada
    "한국어",  // 47 Korean
    "Kurdî, کوردی\u200e",  // 48 Kurdish
    "Кыргызча, Кыргыз тили",  // 49 Kirghiz
    "latine, lingua latina",  // 50 Latin
    "Lëtzebuergesch",  // 51 Luxembourgish
    "ພາສາລາວ",  // 52 Lao
    "lietuvių kalba",  // 53 Lithuanian
    "latviešu valoda",  // 54 Latvian
    "fiteny malagasy",  // 55 Malagasy
    "te reo Māori",  // 56 Maori
    "македонски јазик",  // 57 Macedonian
    "മലയാളം",  // 58 Malayalam
    "Монгол хэл",  // 59 Mongolian
    "मराठी",  // 60 Marathi
    "Bahasa Melayu, بهاس ملايو\u200e",  // 61 Malay
    "Malti",  // 62 Maltese
    "Burmese",  // 63 Burmese
    "नेपाली",  // 64 Nepali
    "Nederlands, Vlaams",  // 65 Dutch
    "Norsk",  // 66 Norwegian
    "chiCheŵa, chinyanja",  // 67 Chichewa
    "ਪੰਜਾਬੀ, پنجابی\u200e",  // 68 Punjabi
    "język polski, polszczyzna",  // 69 Polish
    "پښتو",  // 70 Pashto
    "Português",  // 71 Portuguese
    "Română",  // 72 Romanian
    "русский",  // 73 Russian
    "सिन्धी, سنڌي، سندھی\u200e",  // 74 Sindhi
    "සිංහල",  // 75 SinhalaSinhalese
    "Slovenčina, Slovenský Jazyk",  // 76 Slovak
    "Slovenski Jezik, Slovenščina",  // 77 Slovenian
    "gagana fa'a Samoa",  // 78 Samoan
    "chiShona",  // 79 Shona
    "Soomaaliga, af Soomaali",  // 80 Somali
    "Shqip",  // 81 Albanian
    "српски језик",  // 82 Serbian
    "Sesotho",  // 83 SouthernSotho
    "Basa Sunda",  // 84 Sundanese
    "Svenska",  // 85 Swedish
    "Kiswahili",  // 86 Swahili
    "தமிழ்",  // 87 Tamil
    "తెలుగు",  // 88 Telugu
    "тоҷикӣ, toçikī, تاجیکی\u200e",  // 89 Tajik
    "ไทย",  // 90 Thai
    "Türkçe",  // 91 Turkish
    "Українська",  // 92 Ukrainian
    "اردو",  // 93 Urdu
    "Oʻzbek, Ўзбек, أۇزبېك\u200e",  // 94 Uzbek
    "Tiếng Việt",  // 95 Vietnamese
    "isiXhosa",  // 96 Xhosa
    "ייִדיש",  // 97 Yiddish
    "中文 (Zhōngwén), 汉语, 漢語",  // 98 Chinese
};

}  // namespace testdata
