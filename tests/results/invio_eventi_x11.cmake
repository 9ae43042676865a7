# Fails when a source of ROOT (src/, tests/, tools/, bench/) calls
# xcb_send_event itself: it copies 32 bytes whatever the event it is given,
# so events are sent through InviaEventoX11 (results/EventoX11.h), which
# takes nothing of another size.
set(trovate "")
foreach(cartella src tests tools bench)
  file(GLOB_RECURSE sorgenti "${ROOT}/${cartella}/*.cpp" "${ROOT}/${cartella}/*.h")
  foreach(f ${sorgenti})
    if(f MATCHES "/results/EventoX11\\.h$")
      continue()
    endif()
    file(STRINGS "${f}" righe REGEX "xcb_send_event[ \t]*\\(")
    foreach(r ${righe})
      file(RELATIVE_PATH rel "${ROOT}" "${f}")
      string(STRIP "${r}" r)
      string(APPEND trovate "\n  ${rel}: ${r}")
    endforeach()
  endforeach()
endforeach()
if(trovate)
  message(FATAL_ERROR "xcb_send_event called outside InviaEventoX11:${trovate}")
endif()
