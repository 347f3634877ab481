package com.corvalin.bridgetest;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// What the stand-ins of the Android side were asked, in order, and what they were told to
// do instead of answering: "throw" or "null", per "Class.method".
public final class Recorder {
  private static final List<String> calls = new ArrayList<>();
  private static final Map<String, String> plans = new HashMap<>();

  private Recorder() {}

  public static synchronized void reset() {
    calls.clear();
    plans.clear();
  }

  public static synchronized void plan(String member, String how) {
    plans.put(member, how);
  }

  // Every call so far, a line each ("Class.method(arg, ...)"), and forgets them.
  public static synchronized String take() {
    String all = String.join("\n", calls);
    calls.clear();
    return all;
  }

  // Records the call, then answers `value` unless told otherwise.
  public static synchronized <T> T call(String member, T value, Object... args) {
    StringBuilder line = new StringBuilder(member).append('(');
    for (int i = 0; i < args.length; ++i) line.append(i == 0 ? "" : ", ").append(args[i]);
    calls.add(line.append(')').toString());
    if (System.getenv("BB_JAVA_ECHO") != null) System.out.println("java: " + member);
    String how = plans.get(member);
    if ("throw".equals(how)) throw new IllegalStateException("told to throw in " + member);
    if ("null".equals(how)) return null;
    return value;
  }
}
