// The archive names the mount sequence knows by itself, and the rules that
// give an archive its layer from its name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/data/vfs/game_profile.h"
#include "engine/data/vfs/resource_layer.h"

namespace veldrun {

// The archives every installation of the edition is built from, in mount
// order ("md" names only for Yuri's Revenge).
std::vector<std::string> implicitMixNames(GameEdition edition);
// audio.bag, ares.bag, audio01.bag ... audio99.bag.
std::vector<std::string> audioBagNames();
// The index beside an audio bank: "audio.bag" -> "audio.idx".
std::string audioIndexNameFor(std::string_view bagName);
// ecache/expand/elocal from 99 down to 0, each as the "mo", "md" and plain name
// the profile uses (expandmd07.mix before expand07.mix).
std::vector<std::string> extraMixNames(const GameProfile& profile);

// Layer and source from the name alone (numbered expansions: ModPatch "mod";
// "bw": ExtensionRuntime "engine"; "md": Expansion "game"; else BaseGame "game").
ArchiveDescriptorFields defaultDescriptorFor(std::string_view name);
// Extra archives: "mo" ModPatch, "md" ModCore, else ModPatch; source "mod".
ArchiveDescriptorFields extraArchiveDescriptor(std::string_view name);

// Movie, campaign, mission and battle archives (copy suffix already removed).
bool isCampaignArchiveLeaf(std::string_view leaf);
// The candidate campaign archive names of the profile.
std::vector<std::string> campaignArchiveCandidates(const GameProfile& profile);
// BattleClient.ini, INI/BattleClient.ini, BattleClientN.ini (N 0-999 in
// unpadded, two- and three-digit spellings) and the profile's campaign INI files.
std::vector<std::string> campaignIniCandidates(const GameProfile& profile);

// Every name above, for tools that name MIX members by id.
std::vector<std::string> wellKnownGameFileNames();

}  // namespace veldrun
