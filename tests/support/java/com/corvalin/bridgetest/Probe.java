package com.corvalin.bridgetest;

// Members of every kind the bridge reaches, for its own tests.
public class Probe {
  public static Probe shared = new Probe("shared");
  public static Probe none = null;
  public static int count = 3;
  public Probe mine = this;
  private static Probe hidden = new Probe("hidden");

  public final String label;

  public Probe() {
    this("made");
  }

  public Probe(String label) {
    this.label = label;
  }

  public Probe(int number, boolean flag) {
    this(number + ":" + flag);
  }

  public static Probe make(String label, int number, boolean flag) {
    return Recorder.call("Probe.make", new Probe(label + "/" + number + "/" + flag), label, number, flag);
  }

  public static Object nothing() {
    return null;
  }

  public static String echo(String s) {
    return s;
  }

  public static int twice(int x) {
    return 2 * x;
  }

  public static void fail() {
    throw new IllegalArgumentException("probe failed on purpose");
  }

  public static void takeActivity(Activity a) {
    Recorder.call("Probe.takeActivity", null, a);
  }

  public void poke(Probe other) {
    Recorder.call("Probe.poke", null, label, other.label);
  }

  public void over(String s) {}

  public void over(Object o) {}

  public String label() {
    return label;
  }

  public static int length(String s) {
    return s.length();
  }

  public static int codePoints(String s) {
    return s.codePointCount(0, s.length());
  }

  private static Probe secret() {
    return hidden;
  }
}
