// The game's sound output on the page. SDL asks the audio context for a script processor
// node, which browsers have deprecated (and say so on the console); where the page may
// use an audio worklet (a secure context), the node SDL gets is a stand-in with the same
// face: SDL's callback still fills one buffer at a time on the page's thread, and a small
// worklet plays the buffers in order. While the context is suspended (the page hidden) the
// worklet asks for nothing, so the game's sound callback stands still too.
(function () {
  'use strict';
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || !window.AudioWorkletNode || !window.isSecureContext) return;

  var kProcessor = [
    'class BbQueue extends AudioWorkletProcessor {',
    '  constructor() { super(); this.chunks = []; this.at = 0; this.port.onmessage = (e) => this.chunks.push(e.data); }',
    '  process(inputs, outputs) {',
    '    const out = outputs[0], n = out[0].length;',
    '    for (let i = 0; i < n && this.chunks.length;) {',
    '      const chunk = this.chunks[0], take = Math.min(n - i, chunk[0].length - this.at);',
    '      for (let c = 0; c < out.length; ++c) out[c].set(chunk[Math.min(c, chunk.length - 1)].subarray(this.at, this.at + take), i);',
    '      i += take;',
    '      this.at += take;',
    '      if (this.at === chunk[0].length) { this.chunks.shift(); this.at = 0; this.port.postMessage(0); }',
    '    }',
    '    return true;',
    '  }',
    '}',
    "registerProcessor('bb-queue', BbQueue);",
  ].join('\n');
  // Buffers queued ahead of the one playing: enough to ride out a slow frame.
  var kAhead = 3;
  var modules = new WeakMap();
  // How many buffers the game has filled, for the page's state.
  var counts = (window.bbSound = { callbacks: 0, worklet: true });

  function loadProcessor(ctx) {
    if (!modules.has(ctx)) {
      var url = URL.createObjectURL(new Blob([kProcessor], { type: 'text/javascript' }));
      modules.set(ctx, ctx.audioWorklet.addModule(url));
    }
    return modules.get(ctx);
  }

  Context.prototype.createScriptProcessor = function (frames, inputs, channels) {
    var ctx = this;
    var stand = { onaudioprocess: null, bufferSize: frames, node: null, gone: false };
    function fill() {
      var data = [];
      for (var c = 0; c < channels; ++c) data.push(new Float32Array(frames));
      var buffer = { numberOfChannels: channels, length: frames, sampleRate: ctx.sampleRate,
        getChannelData: function (c) { return data[c]; } };
      if (stand.onaudioprocess) stand.onaudioprocess({ outputBuffer: buffer });
      counts.callbacks++;
      stand.node.port.postMessage(data, data.map(function (d) { return d.buffer; }));
    }
    var ready = loadProcessor(ctx).then(function () {
      if (stand.gone) return;
      stand.node = new AudioWorkletNode(ctx, 'bb-queue', { numberOfInputs: 0, outputChannelCount: [channels] });
      stand.node.port.onmessage = fill;
      for (var i = 0; i < kAhead; ++i) fill();
    });
    stand.connect = function (to) {
      ready.then(function () { if (stand.node) stand.node.connect(to); });
    };
    stand.disconnect = function () {
      stand.gone = true;
      if (stand.node) {
        stand.node.port.onmessage = null;
        stand.node.disconnect();
      }
    };
    return stand;
  };
})();
