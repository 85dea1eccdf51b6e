/*
 * Keeps a pointer to the services in force. A HostScope points it at its own services_ and
 * restores the previous value at its end, so nested scopes must end in reverse order.
 */
#include "platform/host/host.h"

#include <stdexcept>
#include <utility>

namespace dravex {
namespace {

const HostServices* current_services = nullptr;

}  // namespace

const HostServices& Host() {
  if (!current_services) throw std::logic_error("No HostScope has handed in the host's services");
  return *current_services;
}

HostScope::HostScope(HostServices services)
    : services_(std::move(services)), outer_(std::exchange(current_services, &services_)) {}

HostScope::~HostScope() { current_services = outer_; }

}  // namespace dravex
