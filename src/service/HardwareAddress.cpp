/*
 * Walks the system's interface list, keeps the usable link-layer addresses by interface name and
 * picks one. The sorted map makes the choice independent of the order in which the system lists
 * them.
 */
#include "service/HardwareAddress.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdio>
#include <map>

namespace {

std::string Hex(const unsigned char* bytes, int length) {
  std::string out;
  char buf[3];
  for (int i = 0; i < length; ++i) {
    std::snprintf(buf, sizeof buf, "%02X", bytes[i]);
    out += buf;
  }
  return out;
}

}  // namespace

std::string FirstHardwareAddress() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return "";
  std::map<std::string, std::string> byName;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // ifa_addr may be null, and only AF_PACKET entries can be read as sockaddr_ll.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || !a->ifa_name) continue;
    const auto* link = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    // sll_addr holds 8 bytes, so a longer reported length is capped.
    const int length = link->sll_halen > 8 ? 8 : link->sll_halen;
    bool zero = true;
    for (int i = 0; i < length; ++i) zero = zero && link->sll_addr[i] == 0;
    if (length == 0 || zero) continue;
    byName.emplace(a->ifa_name, Hex(link->sll_addr, length));
  }
  // The names and addresses were copied into the map, so the list can go.
  freeifaddrs(list);
  if (const auto en0 = byName.find("en0"); en0 != byName.end()) return en0->second;
  return byName.empty() ? "" : byName.begin()->second;
}
