// The game's calls to the page (see js.h). Each one hands over to the page's own
// object, Module.silkward, which the page (web/js/services.js) provides when it starts the game.
mergeInto(LibraryManager.library, {
  sw_js_log: function (line) { Module['silkward'].log(UTF8ToString(line)); },
  sw_js_ask: function (id, text) { Module['silkward'].ask(id, UTF8ToString(text)); },
  sw_js_open_link: function (url) { Module['silkward'].openLink(UTF8ToString(url)); },
  sw_js_online: function () { return Module['silkward'].online() ? 1 : 0; },
  sw_js_can_download: function () { return Module['silkward'].canDownload() ? 1 : 0; },
  sw_js_download: function (path, name) {
    return Module['silkward'].download(UTF8ToString(path), UTF8ToString(name)) ? 1 : 0;
  },
  sw_js_share: function (text, path, name) {
    Module['silkward'].share(UTF8ToString(text), UTF8ToString(path), UTF8ToString(name));
  },
  sw_js_share_text: function (text) { Module['silkward'].shareText(UTF8ToString(text)); },
  sw_js_notify_schedule: function (when, title, text, data) {
    Module['silkward'].scheduleReminder(when, UTF8ToString(title), UTF8ToString(text), UTF8ToString(data));
  },
  sw_js_ad_banner: function (visible, x, y, w, h) { Module['silkward'].banner(!!visible, x, y, w, h); },
  sw_js_ad_interstitial: function (show) { Module['silkward'].interstitial(!!show); },
  sw_js_display_width: function () { return Module['silkward'].displayWidth() | 0; },
  sw_js_display_height: function () { return Module['silkward'].displayHeight() | 0; },
  sw_js_is_android: function () { return Module['silkward'].isAndroid() ? 1 : 0; },
  sw_js_analytics: function (what) { Module['silkward'].analytics(UTF8ToString(what)); },
  sw_js_audio_play: function (sound, loop, gain) { Module['silkward'].play(UTF8ToString(sound), !!loop, gain); },
  sw_js_audio_stop: function (sound) { Module['silkward'].stop(UTF8ToString(sound)); },
  sw_js_audio_volume: function (sound, gain) { Module['silkward'].volume(UTF8ToString(sound), gain); },
  sw_js_storage_writable: function () { return Module['silkward'].storageWritable() ? 1 : 0; },
  sw_js_adopt_canvas__deps: ['$specialHTMLTargets'],
  sw_js_adopt_canvas: function (selector) {
    if (Module['canvas']) specialHTMLTargets[UTF8ToString(selector)] = Module['canvas'];
  },
});
