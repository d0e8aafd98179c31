#include "shell/LocalizationManager.h"

#include "platform/core/KeyValueStore.h"
#include "platform/core/Localization.h"
#include "platform/core/Services.h"
#include "platform/core/Ui.h"

// Afrikaans stands twice, at 0 and 1: a device set to Afrikaans then moves
// the drop-down off its first entry, which stores the choice. Six native
// names end with an invisible left-to-right mark (U+200E).
const std::vector<std::string>& LocalizationManager::languageList() {
    static const std::vector<std::string> list = {
        "af.afr.afr.afr.Afrikaans.Afrikaans",
        "af.afr.afr.afr.Afrikaans.Afrikaans",
        "am.amh.amh.amh.Amharic.Amharic",
        "ar.ara.ara.ara.Arabic.العربية",
        "az.aze.aze.aze.Azerbaijani.azərbaycan dili",
        "be.bel.bel.bel.Belarusian.беларуская мова",
        "bg.bul.bul.bul.Bulgarian.български език",
        "bn.ben.ben.ben.Bengali.বাংলা",
        "bs.bos.bos.bos.Bosnian.bosanski jezik",
        "ca.cat.cat.cat.Catalan.català, valencià",
        "co.cos.cos.cos.Corsican.corsu, lingua corsa",
        "cs.ces.cze.ces.Czech.čeština, český jazyk",
        "cy.cym.wel.cym.Welsh.Cymraeg",
        "da.dan.dan.dan.Danish.dansk",
        "de.deu.ger.deu.German.Deutsch",
        "el.ell.gre.ell.Greek.ελληνικά",
        "en.eng.eng.eng.English.English",
        "eo.epo.epo.epo.Esperanto.Esperanto",
        "es.spa.spa.spa.Spanish.Español",
        "et.est.est.est.Estonian.eesti, eesti keel",
        "eu.eus.baq.eus.Basque.euskara, euskera",
        "fa.fas.per.fas.Persian.فارسی",
        "fi.fin.fin.fin.Finnish.suomi, suomen kieli",
        "fr.fra.fre.fra.French.français, langue française",
        "fy.fry.fry.fry.WesternFrisian.Frysk",
        "ga.gle.gle.gle.Irish.Gaeilge",
        "gd.gla.gla.gla.Gaelic.Gàidhlig",
        "gl.glg.glg.glg.Galician.Galego",
        "gu.guj.guj.guj.Gujarati.ગુજરાતી",
        "ha.hau.hau.hau.Hausa.(Hausa) هَوُسَ",
        "iw.heb.heb.heb.Hebrew.עברית",
        "hi.hin.hin.hin.Hindi.हिन्दी, हिंदी",
        "ho.hmo.hmo.hmo.Hiri Motu.Hiri Motu",
        "hr.hrv.hrv.hrv.Croatian.hrvatski jezik",
        "ht.hat.hat.hat.Haitian.Kreyòl ayisyen",
        "hu.hun.hun.hun.Hungarian.magyar",
        "hy.hye.arm.hye.Armenian.Armenian",
        "id.ind.ind.ind.Indonesian.Bahasa Indonesia",
        "ig.ibo.ibo.ibo.Igbo.Asụsụ Igbo",
        "is.isl.ice.isl.Icelandic.Íslenska",
        "it.ita.ita.ita.Italian.Italiano",
        "ja.jpn.jpn.jpn.Japanese.日本語 (にほんご)",
        "jv.jav.jav.jav.Javanese.ꦧꦱꦗꦮ, Basa Jawa",
        "ka.kat.geo.kat.Georgian.Georgian",
        "kk.kaz.kaz.kaz.Kazakh.қазақ тілі",
        "km.khm.khm.khm.CentralKhmer.CentralKhmer",
        "kn.kan.kan.kan.Kannada.ಕನ್ನಡ",
        "ko.kor.kor.kor.Korean.한국어",
        "ku.kur.kur.kur.Kurdish.Kurdî, کوردی\u200e",
        "ky.kir.kir.kir.Kirghiz.Кыргызча, Кыргыз тили",
        "la.lat.lat.lat.Latin.latine, lingua latina",
        "lb.ltz.ltz.ltz.Luxembourgish.Lëtzebuergesch",
        "lo.lao.lao.lao.Lao.ພາສາລາວ",
        "lt.lit.lit.lit.Lithuanian.lietuvių kalba",
        "lv.lav.lav.lav.Latvian.latviešu valoda",
        "mg.mlg.mlg.mlg.Malagasy.fiteny malagasy",
        "mi.mri.mao.mri.Maori.te reo Māori",
        "mk.mkd.mac.mkd.Macedonian.македонски јазик",
        "ml.mal.mal.mal.Malayalam.മലയാളം",
        "mn.mon.mon.mon.Mongolian.Монгол хэл",
        "mr.mar.mar.mar.Marathi.मराठी",
        "ms.msa.may.msa.Malay.Bahasa Melayu, بهاس ملايو\u200e",
        "mt.mlt.mlt.mlt.Maltese.Malti",
        "my.mya.bur.mya.Burmese.Burmese",
        "ne.nep.nep.nep.Nepali.नेपाली",
        "nl.nld.dut.nld.Dutch.Nederlands, Vlaams",
        "no.nor.nor.nor.Norwegian.Norsk",
        "ny.nya.nya.nya.Chichewa.chiCheŵa, chinyanja",
        "pa.pan.pan.pan.Punjabi.ਪੰਜਾਬੀ, پنجابی\u200e",
        "pl.pol.pol.pol.Polish.język polski, polszczyzna",
        "ps.pus.pus.pus.Pashto.پښتو",
        "pt.por.por.por.Portuguese.Português",
        "ro.ron.rum.ron.Romanian.Română",
        "ru.rus.rus.rus.Russian.русский",
        "sd.snd.snd.snd.Sindhi.सिन्धी, سنڌي، سندھی\u200e",
        "si.sin.sin.sin.SinhalaSinhalese.සිංහල",
        "sk.slk.slo.slk.Slovak.Slovenčina, Slovenský Jazyk",
        "sl.slv.slv.slv.Slovenian.Slovenski Jezik, Slovenščina",
        "sm.smo.smo.smo.Samoan.gagana fa'a Samoa",
        "sn.sna.sna.sna.Shona.chiShona",
        "so.som.som.som.Somali.Soomaaliga, af Soomaali",
        "sq.sqi.alb.sqi.Albanian.Shqip",
        "sr.srp.srp.srp.Serbian.српски језик",
        "st.sot.sot.sot.SouthernSotho.Sesotho",
        "su.sun.sun.sun.Sundanese.Basa Sunda",
        "sv.swe.swe.swe.Swedish.Svenska",
        "sw.swa.swa.swa.Swahili.Kiswahili",
        "ta.tam.tam.tam.Tamil.தமிழ்",
        "te.tel.tel.tel.Telugu.తెలుగు",
        "tg.tgk.tgk.tgk.Tajik.тоҷикӣ, toçikī, تاجیکی\u200e",
        "th.tha.tha.tha.Thai.ไทย",
        "tr.tur.tur.tur.Turkish.Türkçe",
        "uk.ukr.ukr.ukr.Ukrainian.Українська",
        "ur.urd.urd.urd.Urdu.اردو",
        "uz.uzb.uzb.uzb.Uzbek.Oʻzbek, Ўзбек, أۇزبېك\u200e",
        "vi.vie.vie.vie.Vietnamese.Tiếng Việt",
        "xh.xho.xho.xho.Xhosa.isiXhosa",
        "yi.yid.yid.yid.Yiddish.ייִדיש",
        "zh.zho.chi.zho.Chinese.中文 (Zhōngwén), 汉语, 漢語",
    };
    return list;
}

std::string LocalizationManager::englishName(const std::string& entry) {
    const std::size_t last = entry.rfind('.');
    if (last == std::string::npos || last == 0) return "";
    const std::size_t before = entry.rfind('.', last - 1);
    if (before == std::string::npos) return "";
    return entry.substr(before + 1, last - before - 1);
}

std::string LocalizationManager::nativeName(const std::string& entry) {
    const std::size_t last = entry.rfind('.');
    return last == std::string::npos ? std::string() : entry.substr(last + 1);
}

void LocalizationManager::remapRefs(const eng::RefRemap& r) {
    r(dropdownInterfaceLang_Settings);
    r(localization);
}

void LocalizationManager::setServiceLanguage(const std::string& englishName) {
    if (localization) localization->setLanguage(englishName);
}

void LocalizationManager::Run() {
    log("LCM: start");
    MakeLangsList();
}

void LocalizationManager::MakeLangsList() {
    lang = languageList();
    if (dropdownInterfaceLang_Settings) dropdownInterfaceLang_Settings->clearOptions();
    for (const auto& entry : lang) languageOptions.push_back(nativeName(entry));
    log("LCM: position " + std::to_string(systemLangListPosition));
    if (dropdownInterfaceLang_Settings) dropdownInterfaceLang_Settings->addOptions(languageOptions);
    log("LCM: language " + systemLocaleTranslate);
    LoadSystemLang();
}

void LocalizationManager::LoadSystemLang() {
    if (store().exists("systemLangListPosition")) {
        const int position = store().getInt("systemLangListPosition");
        if (position < 0 || position >= static_cast<int>(lang.size())) {
            // The list may have changed since the position was saved: keep the
            // service's own language rather than guess, and keep the key.
            log("LCM: the saved language position " + std::to_string(position) + " is outside the list of " +
                std::to_string(lang.size()) + " languages; the language stays " +
                (localization ? localization->language() : std::string("as it is")));
            return;
        }
        systemLangListPosition = position;
        langString = lang[static_cast<std::size_t>(position)];
        systemLocale = langString.substr(0, 2);
        systemLocaleTranslate = englishName(langString);
        setServiceLanguage(systemLocaleTranslate);
        if (dropdownInterfaceLang_Settings) dropdownInterfaceLang_Settings->setValueWithoutNotify(position);
    } else {
        const std::string device = services().app.deviceLanguage();
        systemLocaleTranslate = device.empty() ? std::string("English") : device;
        for (std::size_t i = 0; i < lang.size(); ++i) {
            log("LCM: " + std::to_string(i) + " " + lang[i]);
            if (lang[i].find(systemLocaleTranslate) != std::string::npos) systemLangListPosition = static_cast<int>(i);
        }
        // Moving the drop-down runs its change handler, which stores the
        // choice; with no match it stays put and nothing is stored.
        if (dropdownInterfaceLang_Settings) dropdownInterfaceLang_Settings->setValue(systemLangListPosition);
    }
    log("LCM: language " + systemLocaleTranslate);
}

void LocalizationManager::SetNewSystemLangInSettings() {
    log("LCM: new language chosen");
    if (!dropdownInterfaceLang_Settings) return;
    const int position = dropdownInterfaceLang_Settings->value();
    if (position < 0 || position >= static_cast<int>(lang.size())) return;  // before the list is made
    systemLangListPosition = position;
    store().setInt("systemLangListPosition", position);
    langString = lang[static_cast<std::size_t>(position)];
    systemLocale = langString.substr(0, 2);
    systemLocaleTranslate = englishName(langString);
    systemLocaleNative = nativeName(langString);
    setServiceLanguage(systemLocaleTranslate);
    log("LCM: language " + systemLocaleTranslate);
}
