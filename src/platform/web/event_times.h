#pragma once
// Puts the page's own event times on the touch and mouse events SDL passes on (see
// event_times.cpp). Once SDL's video has started.
namespace eng::host {
void stampInputByThePage();
}
