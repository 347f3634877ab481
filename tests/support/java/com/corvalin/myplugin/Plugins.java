package com.corvalin.myplugin;

import com.corvalin.bridgetest.Recorder;

// The app's second plug-in, with its share action, recording what it is asked.
public final class Plugins {
  private static final Plugins INSTANCE = new Plugins();

  public static Plugins instance() {
    return Recorder.call("myplugin.Plugins.instance", INSTANCE);
  }

  public void ShareOnClick() {
    Recorder.call("myplugin.Plugins.ShareOnClick", this);
  }
}
