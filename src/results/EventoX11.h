#pragma once
// An event the program sends to a window through the X server.
//
// xcb_send_event copies the protocol's 32 bytes from the address it is given,
// whatever the event's own size: a focus event is 12 bytes, and the 20 after
// it would go to the server as whatever the stack held. Events are sent only
// through InviaEventoX11, which takes nothing of another size; an event
// shorter than 32 bytes goes in an EventoX11, zero past its own fields.

#include <xcb/xcb.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace brumak {

inline constexpr std::size_t ByteEventoX11 = 32;

// The event E at the start of 32 bytes, the rest zero.
template <class E> class EventoX11 {
    static_assert(std::is_trivially_copyable_v<E> && sizeof(E) <= ByteEventoX11, "an X event fits in 32 bytes");

public:
    explicit EventoX11(const E& evento) { std::memcpy(byte_, &evento, sizeof evento); }

private:
    char byte_[ByteEventoX11] = {};
};

// Sends the 32 bytes of evento to the window `finestra` (propagate false).
template <class T>
void InviaEventoX11(xcb_connection_t* c, xcb_window_t finestra, std::uint32_t maschera, const T& evento) {
    static_assert(sizeof(T) == ByteEventoX11, "xcb_send_event sends 32 bytes: pass the event in an EventoX11");
    static_assert(std::is_trivially_copyable_v<T>, "an X event is plain bytes");
    xcb_send_event(c, false, finestra, maschera, reinterpret_cast<const char*>(&evento));
}

} // namespace brumak
