package com.corvalin.basketball;

import com.corvalin.bridgetest.Recorder;

// The app's plug-in for the share action and the ad set-up, recording what it is asked.
public final class Plugins {
  private static final Plugins INSTANCE = new Plugins();

  public static Plugins instance() {
    return Recorder.call("basketball.Plugins.instance", INSTANCE);
  }

  public void ShareOnClick() {
    Recorder.call("basketball.Plugins.ShareOnClick", this);
  }

  public void InitializeAd(String pid) {
    Recorder.call("basketball.Plugins.InitializeAd", this, pid);
  }
}
