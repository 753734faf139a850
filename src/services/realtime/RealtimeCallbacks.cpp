/*
 * Takes a dying target off its clients through ForgetTarget, which leaves the walked
 * registeredWith unchanged.
 */
#include "services/realtime/RealtimeCallbacks.h"

#include "services/realtime/RealtimeClient.h"

namespace services::realtime {

RealtimeCallbacks::~RealtimeCallbacks() {
    for (RealtimeClient* client : registeredWith) client->ForgetTarget(*this);
}

} // namespace services::realtime
