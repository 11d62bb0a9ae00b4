// What the page provides to the game, as plain C calls into library_silkward.js,
// which hands each one to the page's own code (web/js/). Strings are UTF-8 and
// are only read during the call.
#pragma once

extern "C" {
void sw_js_log(const char* line);
void sw_js_ask(int id, const char* text);
void sw_js_open_link(const char* url);
int sw_js_online();
int sw_js_can_download();
int sw_js_download(const char* path, const char* name);
void sw_js_share(const char* text, const char* image_path, const char* name);
void sw_js_share_text(const char* text);
void sw_js_notify_schedule(double when, const char* title, const char* text, const char* data);
void sw_js_ad_banner(int visible, int x, int y, int w, int h);
void sw_js_ad_interstitial(int show);
int sw_js_display_width();
int sw_js_display_height();
int sw_js_is_android();
void sw_js_analytics(const char* what);
void sw_js_audio_play(const char* sound, int loop, double gain);
void sw_js_audio_stop(const char* sound);
void sw_js_audio_volume(const char* sound, double gain);
// 0 while the browser cannot keep the save (it could not be read, or a copy to
// IndexedDB failed): files are then not written at all.
int sw_js_storage_writable();
// In the game's worker the canvas is an OffscreenCanvas the page handed over
// (Module.canvas); this makes it the one a WebGL context for `selector` is made on.
void sw_js_adopt_canvas(const char* selector);
// Asks the page to decode a frame of the dense art into `texture`; it answers with
// sw_web_art_ready or sw_web_art_failed.
void sw_js_art_request(int sprite, int frame, unsigned texture);
// Asks the page for the 1x art's frames it has held back: `now`, or (0) once the
// dense art has come, whose download they would slow.
void sw_js_frames_wanted(int now);
}
