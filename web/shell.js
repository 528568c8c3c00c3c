// Starts the game in the page: checks that it can run here (WebGL 2, no
// other tab of it), passes the URL's parameters as its command line, and
// carries what the browser does differently to it (sound after the first
// touch, the back gesture as Escape).
"use strict";

(function () {
  var message = document.getElementById("message");
  var canvas = document.getElementById("canvas");

  function say(text) {
    message.textContent = text;
    message.classList.remove("hidden");
    document.documentElement.dataset.state = text ? "message" : "playing";
  }

  // ?autoplay&level=0 -> --autoplay --level 0
  function commandLine() {
    var args = [];
    new URLSearchParams(window.location.search).forEach(function (value, key) {
      args.push("--" + key);
      if (value !== "") args.push(value);
    });
    var given = args.indexOf("--window-size") >= 0;
    if (!given) args.push("--window-size", Math.max(320, window.innerWidth) + "x" + Math.max(320, window.innerHeight));
    return args;
  }

  // The context the game draws with, made here to learn whether the browser
  // has WebGL 2 at all (making one is a good part of the start: it is made
  // once). Its attributes are those the game's window asks for: no alpha or
  // multisampling, a depth buffer of 24 bits and a stencil of 8, which the
  // renderer draws its frames into directly.
  function webgl2Context() {
    try {
      return canvas.getContext("webgl2", {
        alpha: false, depth: true, stencil: true, antialias: false,
        premultipliedAlpha: true, preserveDrawingBuffer: false,
      });
    } catch (e) {
      return null;
    }
  }

  // Browsers keep sound off until the player touches the page.
  function resumeAudioOnGesture() {
    function resume() {
      var sdl = window.Module && window.Module.SDL2;
      if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
    }
    ["touchend", "pointerdown", "keydown"].forEach(function (type) {
      document.addEventListener(type, resume, { capture: true });
    });
  }

  // The back gesture (or button) goes back in the game, as Escape does,
  // instead of leaving the page: a history entry is kept in front of it.
  function backAsEscape() {
    history.pushState({ slicefield: true }, "");
    window.addEventListener("popstate", function () {
      history.pushState({ slicefield: true }, "");
      var init = { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true };
      window.dispatchEvent(new KeyboardEvent("keydown", init));
      window.dispatchEvent(new KeyboardEvent("keyup", init));
    });
  }

  // The sound device's context, made before the game opens it. Its rate is
  // that of the game's sounds (22.05 kHz; the music is 16 kHz), so the
  // sounds are not resampled up to the browser's rate when they load, a
  // third of the start, and take half the memory; the browser resamples the
  // mixed sound to the speaker's rate itself.
  function audioContext() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return undefined;
    try {
      return new Context({ sampleRate: 22050 });
    } catch (e) {
      return new Context();
    }
  }

  function start(gl) {
    var started = false;
    var refusal = "";
    say("Loading…");
    resumeAudioOnGesture();
    backAsEscape();
    var context;
    try {
      context = audioContext();
    } catch (e) {
      context = undefined;  // no sound, as without a device on the desktop
    }
    window.Module = {
      SDL2: context ? { audioContext: context } : {},
      preinitializedWebGLContext: gl,
      canvas: canvas,
      arguments: commandLine(),
      print: function (text) { console.log(text); },
      printErr: function (text) {
        console.warn(text);
        if (/^slicefield: /.test(text)) refusal = text.slice("slicefield: ".length);
      },
      onGame: function (what) {
        if (what === "started") {
          started = true;
          message.classList.add("hidden");
          document.documentElement.dataset.state = "playing";
        }
        if (what === "first frame") console.log("[page] first frame");
        if (what.startsWith("scene ")) {
          document.documentElement.dataset.scene = what.slice(6);
          console.log("[page] " + what + " shown");
        }
        if (what === "stopped") document.documentElement.dataset.state = "stopped";
      },
      onAbort: function () { say("The game stopped because of an error. Reload the page to play again."); },
      // After the program's main: if it did not start the game (a bad URL
      // parameter, content it refused), it said why, as on a desktop's
      // terminal; the page says it instead of "Loading…" for ever.
      postRun: [function () {
        if (!started) say("The game could not start" + (refusal ? ": " + refusal : "."));
      }],
    };
    var script = document.createElement("script");
    script.src = "slicefield.js";
    document.body.appendChild(script);
  }

  var kRefused = "Slicefield is already open in another tab or window. Close it there to play here.";

  // One tab at a time, as one copy at a time on a desktop: two would
  // overwrite each other's progress. The lock is held as long as the page.
  function inOneTab(play) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request("slicefield", { ifAvailable: true }, function (lock) {
        if (!lock) { say(kRefused); return; }
        play();
        return new Promise(function () {});
      });
      return;
    }
    // Without the lock interface (a page not served securely): the tabs
    // that play answer a newcomer's call on a channel of their own.
    if (!window.BroadcastChannel) { play(); return; }
    var channel = new BroadcastChannel("slicefield");
    var answered = false;
    channel.onmessage = function (event) { if (event.data === "here") answered = true; };
    channel.postMessage("who");
    setTimeout(function () {
      if (answered) { channel.close(); say(kRefused); return; }
      channel.onmessage = function (event) { if (event.data === "who") channel.postMessage("here"); };
      play();
    }, 300);
  }

  var gl = webgl2Context();
  if (!gl) {
    say("Slicefield needs WebGL 2, which this browser does not offer or has turned off.");
    return;
  }
  inOneTab(function () { start(gl); });
})();
