#include "app/WebPage.h"

#ifdef __EMSCRIPTEN__

#include "app/Game.h"
#include "app/Script.h"
#include "app/WindowedDevices.h"
#include "app/WindowedLoop.h"
#include "platform/core/AppServices.h"
#include "platform/core/KeyValueStore.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "shell/LocalizationManager.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace app {

namespace {

// The page's one game: the browser calls its frames long after main() is gone.
struct WebRun {
    Game* game = nullptr;
    WindowedLoop* loop = nullptr;
    std::shared_ptr<WindowedDevices> devices;
    std::uint64_t syncedWrites = 0;
    const LocalizationManager* languages = nullptr;
    bool fontPending = false;
    bool fontFetched = false;
    std::string text;  // what the last hook returned, kept while JavaScript reads it
};
WebRun* web = nullptr;

// The one CJK file holds the Japanese, Korean and Chinese faces; it is about
// 20 MB a weight, so it stays on the server until a language asks for it.
constexpr const char* kCjkDir = "/usr/share/fonts/opentype/noto";

// The language the interface speaks now (the localisation's English name).
bool needsCjk(const LocalizationManager* m) {
    if (!m) return false;
    const std::string& language = m->systemLocaleTranslate;
    return language == "Japanese" || language == "Korean" || language == "Chinese";
}

bool haveCjkFont() {
    struct stat st;
    return ::stat((std::string(kCjkDir) + "/NotoSansCJK-Regular.ttc").c_str(), &st) == 0;
}

EM_JS(void, trFetchCjkFont, (const char* dir), {
    trPage.fetchFonts(UTF8ToString(dir), ["NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc"]);
});

EM_JS(int, trFontsArrived, (), { return trPage.fontsPending ? 0 : 1; });

EM_JS(void, trSyncStore, (), { trPage.syncStore(); });

// Links open in a new tab; a page may only do so from a gesture, which a
// button's click is.
EM_JS(int, trOpenUrl, (const char* url), { return window.open(UTF8ToString(url), '_blank', 'noopener') ? 1 : 0; });

EM_JS(void, trCopyText, (const char* text), {
    if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString(text)).catch(function () {});
});

void frame(void*) {
    WebRun& w = *web;
    eng::KeyValueStore& store = w.game->engine().services().store();
    // Asked for before the frame that would draw the language's texts
    // (the start-up shell picks a saved language in a frame), and the game
    // held still until it is there rather than draw them without glyphs.
    if (!w.fontFetched && needsCjk(w.languages) && !haveCjkFont()) {
        w.fontFetched = w.fontPending = true;
        trFetchCjkFont(kCjkDir);
    }
    if (w.fontPending) {
        if (!trFontsArrived()) return;
        w.fontPending = false;
    }
    w.loop->frame();
    if (store.writeCount() != w.syncedWrites) {
        // Written through to IndexedDB after the frame that committed it: a
        // closed tab loses nothing the game saved.
        w.syncedWrites = store.writeCount();
        trSyncStore();
    }
}

// The first object named `name` below `o` (not `o` itself), depth first.
eng::Object* below(eng::Object& o, std::string_view name) {
    for (eng::Object* c : o.children()) {
        if (c->name() == name) return c;
        if (eng::Object* f = below(*c, name)) return f;
    }
    return nullptr;
}

// "WindowCrash/ButtonOk": an object by name, then each next name somewhere
// below the one before (a window's button sits in its panel).
eng::Object* findPath(eng::Scene& s, std::string_view path) {
    std::size_t slash = path.find('/');
    eng::Object* o = s.find(path.substr(0, slash));
    while (o && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        o = below(*o, path.substr(0, slash));
    }
    return o;
}

}  // namespace

int runInBrowser(Game& game, const Options& options) {
    web = new WebRun();
    web->game = &game;
    web->loop = new WindowedLoop();
    std::string error;
    if (!web->loop->open(game, options, error)) {
        std::fprintf(stderr, "tarmac-run: %s\n", error.c_str());
        return 1;
    }
    web->devices = installWindowedDevices(game, *web->loop);
    eng::AppServices& app = game.engine().services().app;
    // A browser has no store app: only web links open, and the rating falls
    // back to the store's web address.
    app.urlOpener = [](const std::string& url) {
        const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
        return web && trOpenUrl(url.c_str()) != 0;
    };
    app.clipboard = [](const std::string& text) { trCopyText(text.c_str()); };
    eng::KeyValueStore& store = game.engine().services().store();
    web->syncedWrites = store.writeCount();
    web->languages = game.engine().scene().findComponent<LocalizationManager>();
    // The browser's own beat (requestAnimationFrame): it matches the display
    // and stops while the tab is hidden.
    emscripten_set_main_loop_arg(frame, nullptr, 0, 0);
    return 0;
}

}  // namespace app

// The page's hooks (see WebPage.h).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tr_web_state() {
    if (!app::web) return "";
    app::web->text = app::reportLine(*app::web->game, 0.0);
    return app::web->text.c_str();
}

// {"x":..,"y":..,"w":..,"h":..} in CSS pixels from the page's top left, or
// "" when the object is not shown.
EMSCRIPTEN_KEEPALIVE const char* tr_web_rect(const char* path) {
    app::WebRun* w = app::web;
    if (!w) return "";
    w->text.clear();
    eng::Object* o = app::findPath(w->game->engine().scene(), path);
    eng::UiRect r;
    if (!o || !o->activeInHierarchy() || !w->devices->ui().layout().rectOf(*o, r)) return "";
    // The layout counts pixels up from the bottom left; the page counts CSS
    // pixels down from the top left.
    const double k = w->loop->window().pixelRatio();
    const double top = w->devices->ui().layout().screenHeight() - (r.y + r.h);
    char buf[160];
    std::snprintf(buf, sizeof buf, "{\"x\":%.1f,\"y\":%.1f,\"w\":%.1f,\"h\":%.1f}", r.x / k, top / k, r.w / k, r.h / k);
    w->text = buf;
    return w->text.c_str();
}

// One script line without its time ("map 5", "obstacle 0 40"), applied
// before the next frame. Returns "" or what is wrong with the line.
EMSCRIPTEN_KEEPALIVE const char* tr_web_command(const char* line) {
    app::WebRun* w = app::web;
    if (!w) return "no game";
    app::Script s;
    w->text.clear();
    if (s.parse(std::string("0 ") + line + "\n", "page", w->text) && s.checkObjects(w->game->engine(), w->text))
        s.apply(w->game->engine(), 1e300);
    return w->text.c_str();
}

}  // extern "C"

#endif  // __EMSCRIPTEN__
