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
  sw_js_frames_wanted: function (now) { Module['silkwardFrames'](now !== 0); },
  // The dense art (web/js/art.js) decodes a frame and hands its picture to `fill`,
  // which lays it into the texture the game made, inside a clear border of one texel;
  // the texels are the art's premultiplied bytes, as they are.
  sw_js_art_request__deps: ['$GL'],
  sw_js_art_request: function (sprite, frame, texture) {
    Module['silkwardArt'].request(sprite, frame, function (picture, w, h) {
      var t = GL.textures[texture];
      if (!t) return false;
      var gl = GLctx;
      gl.bindTexture(gl.TEXTURE_2D, t);
      gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
      gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
      gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA8, w + 2, h + 2, 0, gl.RGBA, gl.UNSIGNED_BYTE, null);
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, picture);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      return true;
    });
  },
  sw_js_adopt_canvas__deps: ['$specialHTMLTargets'],
  sw_js_adopt_canvas: function (selector) {
    if (Module['canvas']) specialHTMLTargets[UTF8ToString(selector)] = Module['canvas'];
  },
});
