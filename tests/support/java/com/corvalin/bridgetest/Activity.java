package com.corvalin.bridgetest;

// Stands in for the platform's activity type.
public class Activity {
  @Override
  public String toString() {
    return getClass().getSimpleName();
  }
}
