package com.corvalin.bridgetest;

// The app's own activity, as the player class exposes it.
public class HostActivity extends Activity {}
