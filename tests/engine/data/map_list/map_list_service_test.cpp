// The map list over a real installation layout: list files in archives, a map
// archive announcing its map, loose maps (the root's own "maps" folder belongs
// to the engine and is not scanned), and loading a map by name.
#include <gtest/gtest.h>

#include "common/log.h"
#include "common/main_loop_queue.h"
#include "engine/data/map_list/map_file_loader.h"
#include "engine/data/map_list/map_list_service.h"
#include "engine/data/map_list/vfs_map_content_source.h"
#include "engine/data/mix/mix_writer.h"
#include "engine/data/vfs/mem_archive.h"
#include "engine/data/vfs/mem_directory.h"
#include "engine/data/vfs/real_file_system.h"

namespace veldrun {
namespace {

// Returns the archive as a string because that is what MemDirectory::add is given here. Building
// it from both iterators keeps the zero bytes of the binary data.
std::string mixText(std::initializer_list<std::pair<std::string, std::string>> members) {
  MixWriter writer;
  for (const auto& [name, bytes] : members) writer.add(name, bytes);
  std::vector<uint8_t> bytes = writer.write();
  return std::string(bytes.begin(), bytes.end());
}

TEST(MapListService, BaseListFirstThenTheCompleteOne) {
  auto root = std::make_shared<testing::MemDirectory>();
  root->add("duel.mmx",
            mixText({{"duel.map", "[Basic]\nName=Duel\n"},
                     {"duel.pkt", "[MultiMaps]\n1=Duel\n[Duel]\nDescription=Duel\nMaxPlayers=2\n"}}));
  // Three waypoints, numbered 0 to 2, later appear as the upper limit of the title's "(2-3)".
  root->add("Custom/loose.map", "[Basic]\nName=Loose\n[Waypoints]\n0=1\n1=2\n2=3\n");
  auto rfs = std::make_shared<RealFileSystem>();
  rfs->addRootDirectoryHandle(root);
  VirtualFileSystem vfs(rfs);
  auto engineResources = std::make_shared<MemArchive>();
  engineResources->addFile("missionsmd.pkt",
                           VirtualFile::fromBytes(std::string("[MultiMaps]\n1=Arena\n"
                                                              "[Arena]\nDescription=NOSTR:Arena\n"
                                                              "MaxPlayers=4\n"),
                                                  "missionsmd.pkt"));
  vfs.addArchive(engineResources, "engine-resources",
                 ArchiveDescriptorFields::ofLayer(ResourceLayer::ExtensionRuntime));
  const GameProfile& profile = gameProfile("yr");
  VfsMapContentSource source(vfs, profile);
  // Stands in for the main loop: the service posts its remaining work here, and nothing runs until
  // the test calls runPending. It is declared before the service, whose callback refers to it.
  MainLoopQueue idle;
  MapListService service(source, profile, {{1, "standard"}},
                         [&](std::function<void()> task) { idle.post(task); });

  LogCapture log;
  std::vector<std::string> names;
  for (const MapManifest& m : service.getMapList().getAll()) names.push_back(m.fileName);
  // Before the posted work has run, the list holds only the entry from missionsmd.pkt. Its key
  // "Arena" has become the file name "arena.map".
  EXPECT_EQ(names, std::vector<std::string>{"arena.map"});
  EXPECT_FALSE(service.complete());
  // Exactly one task was waiting, and running it completes the list.
  EXPECT_EQ(idle.runPending(), 1u);
  ASSERT_TRUE(service.complete());
  names.clear();
  for (const MapManifest& m : service.getMapList().getAll()) names.push_back(m.fileName);
  // The earlier entry keeps its place, the map announced by duel.mmx comes next and the loose map
  // last, listed with its folder.
  EXPECT_EQ(names, (std::vector<std::string>{"arena.map", "duel.map", "Custom/loose.map"}));
  EXPECT_EQ(service.getMapList().getByName("Custom/loose.map")->getFullMapTitle(Strings()), "Loose (2-3)");
  EXPECT_TRUE(idle.empty());

  MapFileLoader loader(source);
  EXPECT_EQ(loader.open("duel.map").readAsString(), "[Basic]\nName=Duel\n");
  // The loader finds the loose map by its bare name, although the list calls it
  // "Custom/loose.map".
  EXPECT_EQ(loader.open("loose.map").readAsString().substr(0, 7), "[Basic]");
}

// A load that throws must leave the service incomplete and able to start over, without keeping a
// half-built list.
TEST(MapListService, AFailedLoadIsTriedAgain) {
  VirtualFileSystem vfs;
  auto lists = std::make_shared<MemArchive>();
  // The list names a map "Missing" but has no section describing it, which makes the load fail.
  lists->addFile("missions.pkt",
                 VirtualFile::fromBytes(std::string("[MultiMaps]\n1=Missing\n"), "missions.pkt"));
  vfs.addArchive(lists, "engine-resources");
  const GameProfile& profile = gameProfile("ra2");
  VfsMapContentSource source(vfs, profile);
  MapListService service(source, profile, {});
  EXPECT_THROW(service.loadMapList(), MapListError);
  EXPECT_FALSE(service.complete());
  // Adding a file under the same name replaces the broken list, and the service reads the new
  // content on the second call because nothing from the failed one was kept.
  lists->addFile("missions.pkt", VirtualFile::fromBytes(std::string("[MultiMaps]\n1=A\n[A]\nDescription=A\n"),
                                                        "missions.pkt"));
  EXPECT_EQ(service.loadMapList().getAll().size(), 1u);
  EXPECT_TRUE(service.complete());
}

}  // namespace
}  // namespace veldrun
