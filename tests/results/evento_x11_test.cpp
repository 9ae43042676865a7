// An event sent through the X server: its fields first, then zeros to the 32
// bytes xcb_send_event copies (the refusal of a shorter event is checked by
// compiling tests/results/evento_x11_corto.cpp).
#include "results/EventoX11.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

using namespace brumak;

namespace {

static_assert(sizeof(EventoX11<xcb_focus_in_event_t>) == ByteEventoX11);
static_assert(sizeof(xcb_focus_in_event_t) < ByteEventoX11);

TEST(EventoX11, AFocusEventIsSentAsItsOwnBytesThenZeros) {
    xcb_focus_in_event_t e{};
    e.response_type = XCB_FOCUS_IN;
    e.detail = XCB_NOTIFY_DETAIL_NONLINEAR;
    e.event = 0x1234567;
    e.mode = XCB_NOTIFY_MODE_NORMAL;
    // Built over bytes that are not zero, as a stack may hold (stored
    // through volatile: stores before a constructor may otherwise be dropped).
    alignas(EventoX11<xcb_focus_in_event_t>) unsigned char memoria[sizeof(EventoX11<xcb_focus_in_event_t>)];
    volatile unsigned char* sporca = memoria;
    for (std::size_t i = 0; i < sizeof memoria; ++i) sporca[i] = 0xA5;
    new (memoria) EventoX11<xcb_focus_in_event_t>(e);
    EXPECT_EQ(std::memcmp(memoria, &e, sizeof e), 0);
    for (std::size_t i = sizeof e; i < ByteEventoX11; ++i) EXPECT_EQ(memoria[i], 0) << i;
}

} // namespace
