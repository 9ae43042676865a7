// Must not compile: sends a focus event of 12 bytes as it is, where the
// server is sent 32. Built only by the test
// EventoX11.AnEventShorterThan32BytesIsRefused.
#include "results/EventoX11.h"

void InviaCorto(xcb_connection_t* c, xcb_window_t finestra) {
    xcb_focus_in_event_t e{};
    e.response_type = XCB_FOCUS_IN;
    brumak::InviaEventoX11(c, finestra, XCB_EVENT_MASK_FOCUS_CHANGE, e);
}
