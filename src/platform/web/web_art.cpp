/*
 * Tracks each dense frame from request to eviction. The first texture() call for a frame creates a
 * texture and asks the page to fill it; ready() or failed() then settles that entry, and later
 * calls return the texture only once it is ready.
 */
#include "web_art.h"

#include "js.h"

namespace sw {

WebArt::~WebArt() {
    for (auto& [key, e] : entries_) gl_.DeleteTextures(1, &e.id);
}

std::optional<SourceTexture> WebArt::texture(SpriteId sprite, int frame) {
    const std::pair key{sprite, frame};
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        Entry e;
        gl_.GenTextures(1, &e.id);
        e.used = frame_;
        // The entry is stored before the page is asked, so an answer finds it even if it comes
        // during the call.
        entries_.emplace(key, e);
        ++waiting_;
        sw_js_art_request(sprite, frame, e.id);
        return std::nullopt;
    }
    it->second.used = frame_;
    if (it->second.state != State::Ready) return std::nullopt;
    return it->second.texture;
}

void WebArt::ready(SpriteId sprite, int frame, int ox, int oy, int w, int h, bool opaque) {
    auto it = entries_.find({sprite, frame});
    // A repeated answer is dropped here, so waiting_ and bytes_ count each request once.
    if (it == entries_.end() || it->second.state != State::Asked) return;
    Entry& e = it->second;
    e.state = State::Ready;
    e.texture = SourceTexture{e.id, ox, oy, w, h, opaque};
    // A 100 by 50 crop counts as 102 * 52 * 4 = 21216 bytes.
    e.bytes = size_t(w + 2) * size_t(h + 2) * 4;
    bytes_ += e.bytes;
    --waiting_;
    make_room();
}

void WebArt::failed(SpriteId sprite, int frame) {
    auto it = entries_.find({sprite, frame});
    if (it == entries_.end() || it->second.state != State::Asked) return;
    // The failed entry stays in the map, so the frame is not asked for again.
    it->second.state = State::Failed;
    gl_.DeleteTextures(1, &it->second.id);
    it->second.id = 0;
    --waiting_;
}

const Pixmap* WebArt::text_line(const std::string& font, int pixel_size, const std::string& line, bool& coming) {
    coming = fonts_coming_;
    return fonts_.line(font, pixel_size, line);
}

bool WebArt::fonts_in(const std::string& path) {
    fonts_coming_ = false;
    return fonts_.load(path);
}

void WebArt::make_room() {
    // Frames drawn in the latest frame stay, whatever the budget says.
    while (bytes_ > kBudget) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.state == State::Ready && it->second.used < frame_ &&
                (oldest == entries_.end() || it->second.used < oldest->second.used))
                oldest = it;
        // With nothing older left to give up, the total may stay above the budget.
        if (oldest == entries_.end()) return;
        gl_.DeleteTextures(1, &oldest->second.id);
        bytes_ -= oldest->second.bytes;
        entries_.erase(oldest);
    }
}

}  // namespace sw
