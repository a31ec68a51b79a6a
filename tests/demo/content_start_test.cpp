// The demo content as the program meets it: generated, imported with the
// shell's command, seeded into engine storage, mounted by the start-up mount
// sequence; then every file the content names is loaded, and the rules of
// every map in every game mode it lists are built, with no warning logged.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <set>

#include "common/log.h"
#include "common/text.h"
#include "common/worker_pool.h"
#include "demo/archives/archive_layout.h"
#include "demo/generator.h"
#include "demo/maps/map_designs.h"
#include "engine/app/startup/content_start.h"
#include "engine/data/formats/audio/mp3_file.h"
#include "engine/data/map_list/map_file_loader.h"
#include "engine/data/map_list/vfs_map_content_source.h"
#include "engine/data/theater/art_resources.h"
#include "engine/rules/art/art.h"
#include "engine/rules/rules.h"
#include "shell/startup_housekeeping.h"
#include "support/test_paths.h"

namespace veldrun::demo {
namespace {

using app::ContentStart;

using rules::ObjectType;

// What went wrong, as readable lines (the test prints them all at once).
class Problems {
 public:
  // The arguments must fit the format string, which fmt can check at compile time through
  // format_string.
  template <class... Args>
  void add(fmt::format_string<Args...> format, Args&&... args) {
    lines_.push_back(fmt::format(format, std::forward<Args>(args)...));
  }
  // Takes a finished message, so callers build the text even when the check passes.
  void expect(bool ok, const std::string& what) {
    if (!ok) lines_.push_back(what);
  }
  // One line per problem, in the order they were found; empty when there were none.
  std::string text() const {
    std::string all;
    for (const std::string& line : lines_) all += line + "\n";
    return all;
  }
  bool empty() const { return lines_.empty(); }

 private:
  std::vector<std::string> lines_;
};

// Content names come in mixed case, so they are lowered before being made into file names.
std::string lower(std::string_view text) {
  return text::toLowerAscii(text);
}

// Everything that loads an image, model or sound by the name the content gives.
class ContentLoader {
 public:
  // Building a loader changes the engine: loading the theater mounts the theater's archives.
  // checkArchivesMounted expects them to be absent and must therefore run before the first loader
  // is made.
  ContentLoader(ContentStart& content, Problems& problems)
      : content_(content), art_(content.engine()), problems_(problems) {
    art_.setRulesAndArtLoaded(true);
    art_.setGameResSource(true);
    theater_ = &art_.loadTheater(TheaterType::Temperate);
  }

  ArtResources& art() { return art_; }
  const Theater& theater() const { return *theater_; }

  // Finds the picture through the engine's image finder, which takes the theater flags into
  // account. An empty name or "none" in any case means that there is no picture and is no problem,
  // so callers can pass optional keys unchecked.
  void image(std::string_view name, bool theaterArt, bool newTheater, const std::string& owner) {
    if (name.empty() || text::equalsIgnoreCase(name, "none")) return;
    std::shared_ptr<const ShpFile> shp = art_.imageFinder().tryFind(name, theaterArt, newTheater);
    if (!shp || shp->numImages() == 0) problems_.add("{}: no image {}", owner, name);
  }
  // Takes an exact file name and bypasses the image finder, as icons and load screens need no
  // theater variant. Unlike image(), it does not let an empty name pass.
  void shp(const std::string& file, const std::string& owner) {
    std::shared_ptr<const ShpFile> shp = art_.getImages().get(file);
    if (!shp || shp->numImages() == 0) problems_.add("{}: no sprite {}", owner, file);
  }
  void palette(const std::string& file) {
    if (!art_.getPalettes().get(file)) problems_.add("no palette {}", file);
  }
  // A model needs both its .vxl and its .hva. Each is reported separately, so a stem with neither
  // file gives two lines.
  void voxel(const std::string& stem, const std::string& owner) {
    std::shared_ptr<const VxlFile> vxl = art_.getVoxels().get(stem + ".vxl");
    std::shared_ptr<const HvaFile> hva = art_.getVoxelAnims().get(stem + ".hva");
    if (!vxl || vxl->sections.empty()) problems_.add("{}: no model {}.vxl", owner, stem);
    if (!hva || hva->frameCount() == 0) problems_.add("{}: no animation {}.hva", owner, stem);
  }
  void wav(const std::string& name, const std::string& owner) {
    std::shared_ptr<const WavFile> wav = art_.getSounds().get(name);
    if (!wav) {
      problems_.add("{}: no sound {}", owner, name);
      return;
    }
    // Works on a copy, as the loaded file is shared and const. A plain PCM WAV header takes 44
    // bytes, so data no longer than that holds no samples.
    WavFile decoded = *wav;
    if (decoded.getData().size() <= 44) problems_.add("{}: the sound {} has no samples", owner, name);
  }

 private:
  ContentStart& content_;
  ArtResources art_;
  Problems& problems_;
  Theater* theater_ = nullptr;
};

// The start-up mount sequence mounts every archive but the theater's, which
// loading the theater mounts.
void checkArchivesMounted(ContentStart& content, Problems& problems) {
  const TheaterSettings& temperate = getTheaterSettings(EngineType::RedAlert2, TheaterType::Temperate);
  for (const ArchiveSpec& archive : demoArchives()) {
    const bool theaterArchive =
        std::find(temperate.mixes.begin(), temperate.mixes.end(), archive.name) != temperate.mixes.end();
    // The inequality covers both cases: an ordinary archive must be mounted by now, and a theater
    // archive must not be.
    problems.expect(
        content.engine().vfs().hasArchive(archive.name) != theaterArchive,
        std::string(archive.name) + (theaterArchive ? " mounted before the theater" : " not mounted"));
  }
  problems.expect(content.engine().vfs().hasArchive("audio.bag"), "the audio bank is not mounted");
}

void checkIniFiles(ContentStart& content, Problems& problems) {
  std::vector<std::string> names = {"rules.ini", "art.ini",      "ai.ini",       "sound.ini",
                                    "eva.ini",   "theme.ini",    "temperat.ini", "snow.ini",
                                    "urban.ini", "missions.pkt", "mpmodesbw.ini"};
  // Each game mode names a rules file of its own, so the list grows with the modes instead of
  // being fixed here.
  for (const rules::GameMode& mode : content.rules().getMpModes().getAll())
    names.push_back(mode.rulesOverride);
  for (const std::string& name : names) {
    problems.expect(content.engine().vfs().fileExists(name), "no INI file " + name);
    // Being present is not enough: a file that parses to no sections counts as a problem too.
    problems.expect(!content.engine().getIni(name).sections().empty(), "an empty INI file " + name);
  }
}

void checkLabel(ContentStart& content, Problems& problems, const std::string& label,
                const std::string& owner) {
  // An empty label is itself a problem, so a caller with an optional label has to test for that
  // first, as checkObjects does for country tooltips.
  if (label.empty()) return problems.add("{}: no label", owner);
  // A label starting with "NOSTR:", in any case, is accepted without a lookup in the string table.
  if (!text::startsWithIgnoreCase(label, "NOSTR:") && !content.strings().has(label))
    problems.add("{}: the string table lacks {}", owner, label);
}

// Sprites, models, icons, sequences, sounds and names of every object.
void checkObjects(ContentStart& content, ContentLoader& loader, rules::Rules& rules, rules::Art& art,
                  Problems& problems) {
  const IniFile& sounds = content.engine().getSoundIni();
  // An empty name is allowed, as most objects lack some of these sounds. Only the section in
  // sound.ini is checked here; checkSounds loads the wav files behind it.
  auto sound = [&](const std::string& spec, const std::string& owner) {
    if (!spec.empty() && !sounds.getSection(spec)) problems.add("{}: no sound spec {}", owner, spec);
  };
  for (const rules::TechnoRules* techno : rules.allTechnos()) {
    const std::string& name = techno->name;
    // The technos come from the rules built for the match, while this looks in the content's own
    // rules file, which tells the two sources apart.
    if (!content.rules().getRules().ini.getSection(name)) continue;  // listed by the engine's overrides only
    checkLabel(content, problems, techno->uiName, name);
    const IniSection& a = art.getObject(name, techno->type).ini;
    const bool theaterArt = a.getBool("Theater"), newTheater = a.getBool("NewTheater");
    // The icon is required, so it is loaded without asking whether the key exists; the alternative
    // icon below is optional.
    loader.shp(lower(a.getString("Cameo")) + ".shp", name);
    if (a.has("AltCameo")) loader.shp(lower(a.getString("AltCameo")) + ".shp", name);
    for (const std::string* voice :
         {&techno->voiceSelect, &techno->voiceMove, &techno->voiceAttack, &techno->voiceCapture,
          &techno->dieSound, &techno->ambientSound, &techno->deploySound}) {
      sound(*voice, name);
    }
    // A voxel object is drawn from models, so the sprite checks further down are skipped for it.
    // With a turret it needs three pairs of files: an image named "abc" requires abc, abctur and
    // abcbarl, each as .vxl and .hva.
    if (a.getBool("Voxel")) {
      loader.voxel(lower(techno->imageName), name);
      if (techno->turret) {
        loader.voxel(lower(techno->imageName) + "tur", name);
        loader.voxel(lower(techno->imageName) + "barl", name);
      }
      continue;
    }
    loader.image(techno->imageName, theaterArt, newTheater, name);
    // Both keys are optional; image() passes over an empty value.
    for (const char* key : {"Buildup", "BibShape"})
      loader.image(a.getString(key), theaterArt, newTheater, name);
    // The animation needs an art entry as well as a picture, and either one missing is reported by
    // itself.
    if (a.has("ActiveAnim")) {
      const std::string anim = a.getString("ActiveAnim");
      const rules::ObjectArt* animArt = art.getAnimation(anim);
      if (!animArt) problems.add("{}: no art for its animation {}", name, anim);
      loader.image(anim, theaterArt, newTheater, name);
    }
    if (a.has("Sequence")) {
      const IniSection* sequence = art.getIni().getSection(a.getString("Sequence"));
      // Fetched directly instead of through loader.image(), because the number of pictures is
      // needed below.
      std::shared_ptr<const ShpFile> shp =
          loader.art().imageFinder().tryFind(techno->imageName, false, false);
      if (!sequence || !shp) {
        problems.add("{}: no sequence or sprite", name);
      } else {
        for (const auto& [key, value] : sequence->entries()) {
          // Each entry gives the start, the frame count and the facing multiplier, in that order.
          // All three must be there, as at() throws on a shorter list.
          const std::vector<double> numbers = sequence->getNumberArray(key);
          // start + facing multiplier × facing (0..7) + frame (0..count − 1)
          const double last = numbers.at(0) + numbers.at(2) * 7 + numbers.at(1) - 1;
          // Only the first half of the sprite's images may be used. With start 0, count 1 and
          // multiplier 1, the last picture is 0 + 1 × 7 + 1 - 1 = 7, which fits a file of 16
          // images but not one of 14.
          if (last >= shp->numImages() / 2) problems.add("{}: sequence {} runs past its pictures", name, key);
        }
      }
    }
  }
  for (const auto& [name, record] : rules.overlayRules) {
    const IniSection& a = art.getObject(name, ObjectType::Overlay).ini;
    checkLabel(content, problems, record->uiName, name);
    loader.image(record->imageName, a.getBool("Theater"), a.getBool("NewTheater"), name);
  }
  for (const auto& [name, record] : rules.terrainRules) {
    const IniSection& a = art.getObject(name, ObjectType::Terrain).ini;
    checkLabel(content, problems, record->uiName, name);
    loader.image(record->imageName, a.getBool("Theater"), a.getBool("NewTheater"), name);
  }
  for (const std::string& name : rules.animationTypes.names()) {
    const rules::ObjectArt* anim = art.getAnimation(name);
    if (!anim) continue;  // the engine's overrides list animations the demo has no art for
    // The picture is named by the Image key, or by the animation's own name if that key is absent.
    loader.image(anim->ini.getString("Image", name), false, anim->ini.getBool("NewTheater"), name);
    sound(anim->ini.getString("Report"), name);
  }
  // Follows each weapon to the warhead and projectile it names, so a broken link is found from the
  // weapon's side. A warhead shared by two weapons is checked twice and may be reported twice.
  for (const std::string& name : rules.weaponTypes.names()) {
    const rules::WeaponRules& weapon = rules.getWeapon(name);
    for (const std::string& report : weapon.report) sound(report, name);
    for (const std::string& anim : weapon.anim)
      problems.expect(rules.animationNames.contains(anim), name + ": no animation " + anim);
    const rules::WarheadRules& warhead = rules.getWarhead(weapon.warhead);
    for (const std::string& anim : warhead.animList)
      problems.expect(rules.animationNames.contains(anim), weapon.warhead + ": no animation " + anim);
    const rules::ProjectileRules& projectile = rules.getProjectile(weapon.projectile);
    // A projectile marked inviso needs no picture. For the others, the Image key in the art comes
    // before the name in the rules.
    if (!projectile.inviso)
      loader.image(art.getProjectile(weapon.projectile).ini.getString("Image", projectile.imageName), false,
                   false, weapon.projectile);
  }
  for (const auto& [id, country] : rules.countryRules) {
    checkLabel(content, problems, country->uiName, country->name);
    // The load screen is optional, but a country that names one must also have a palette for it
    // that loads.
    if (!country->loadScreen.empty()) {
      loader.shp(lower(country->loadScreen), country->name);
      loader.palette(lower(country->loadScreenPalette));
    }
    // A country open to multiplayer must have a tooltip. For the others it may be empty, but a
    // label that is given must exist.
    if (country->multiplay || !country->uiTooltip.empty())
      checkLabel(content, problems, country->uiTooltip, country->name);
  }
  for (const rules::SideRules& side : rules.sideRegistry.sides())
    checkLabel(content, problems, side.uiName, side.name);
}

// Walks the list sections of sound.ini, eva.ini and theme.ini. The value of each list entry is the
// name of another section, which holds the actual file names and labels.
void checkSounds(ContentStart& content, ContentLoader& loader, Problems& problems) {
  const IniFile sounds = content.engine().getSoundIni();
  for (const auto& [key, spec] : sounds.getSection("SoundList")->entries()) {
    const IniSection* section = sounds.getSection(std::get<std::string>(spec));
    if (!section) {
      problems.add("sound.ini lists {} without a section", std::get<std::string>(spec));
      continue;
    }
    const std::string wavs = section->getString("Sounds");
    // One sound may name several files, separated by spaces: "one two" requires one.wav and
    // two.wav. Doubled spaces produce empty tokens, which are skipped.
    for (std::string_view token : text::split(wavs, ' ')) {
      if (!token.empty()) loader.wav(std::string(token) + ".wav", section->name());
    }
  }
  const IniFile eva = content.engine().getIni("eva.ini");
  for (const auto& [key, entry] : eva.getSection("DialogList")->entries()) {
    const IniSection* section = eva.getSection(std::get<std::string>(entry));
    checkLabel(content, problems, section->getString("Text"), section->name());
    // The values in EVATypes are the keys under which a dialog names its recordings, so every
    // dialog needs one wav for each type. Two types and 20 dialogs make 40 files to load.
    for (const auto& [tag, type] : eva.getSection("EVATypes")->entries())
      loader.wav(section->getString(std::get<std::string>(type)) + ".wav", section->name());
  }
  const IniFile themes = content.engine().getIni("theme.ini");
  for (const auto& [key, entry] : themes.getSection("Themes")->entries()) {
    const IniSection* theme = themes.getSection(std::get<std::string>(entry));
    checkLabel(content, problems, theme->getString("Name"), theme->name());
    const std::string sound = lower(theme->getString("Sound"));
    // A theme is needed in two forms: as a .wav in the mounted archives and as an .mp3 in the
    // music directory that the import fills.
    problems.expect(content.engine().vfs().fileExists(sound + ".wav"),
                    "no track " + sound + ".wav in theme.mix");
    std::shared_ptr<const GameDirectory> music = content.engine().musicDirectory();
    // The directory may be null, so that is tested before it is asked for the file. A track that
    // is found is also decoded, since a file can exist and still hold no sound.
    if (!music || !music->containsFile(sound + ".mp3")) {
      problems.add("no music file {}.mp3", sound);
    } else if (Mp3File(music->openFile(sound + ".mp3")).decode().samples.empty()) {
      problems.add("the music file {}.mp3 has no samples", sound);
    }
  }
}

void checkTheater(ContentLoader& loader, Problems& problems) {
  for (const char* palette :
       {"cameo.pal", "anim.pal", "palette.pal", "isotem.pal", "unittem.pal", "temperat.pal"})
    loader.palette(palette);
  const TileSets& tiles = *loader.theater().tileSets;
  problems.expect(!tiles.tileSets().empty(), "the temperate theater has no tile sets");
  // Goes through every tile of every set, used by a map or not. A tile without files is reported,
  // and each file it lists must load.
  for (const TileEntry* tile : tiles.orderedEntries()) {
    problems.expect(!tile->files.empty(),
                    fmt::format("tile {} of {} has no file", tile->index, tile->owner->setName));
    for (const std::string& file : tile->files)
      problems.expect(loader.art().getTileData().get(file) != nullptr, "no tile file " + file);
  }
}

// Every listed map opens, fits the theater and the rules, and builds the
// rules of every game mode it is listed for.
void checkMaps(ContentStart& content, ContentLoader& loader, Problems& problems) {
  VfsMapContentSource source(content.engine().vfs(), content.engine().profile());
  MapFileLoader maps(source);
  const TileSets& tiles = *loader.theater().tileSets;
  for (const MapManifest& manifest : content.maps().getAll()) {
    const MapFile map = maps.load(manifest.fileName);
    const MapContents& m = map.contents();
    checkLabel(content, problems, manifest.uiName, manifest.fileName);
    // The player count shown for a map has to equal its start positions: a map for eight players
    // needs exactly eight.
    problems.expect(static_cast<int>(m.startingLocations.size()) == manifest.maxSlots,
                    manifest.fileName + ": start positions and player count differ");
    problems.expect(m.theaterType == TheaterType::Temperate, manifest.fileName + ": not a temperate map");
    problems.expect(map.decodePreviewImage().has_value(), manifest.fileName + ": no preview");
    for (const MapTile& tile : m.tiles.all()) {
      // getTileImage throws an Error for a tile it cannot resolve. The first one ends the loop for
      // this map, so a map with many bad tiles adds one line and not thousands.
      try {
        tiles.getTileImage(tile.tileNum, tile.subTile, pickFirst);
      } catch (const Error& e) {
        problems.add("{}: {}", manifest.fileName, e.what());
        break;
      }
    }
    problems.expect(!manifest.gameModes.empty(), manifest.fileName + ": no game mode");
    // Every mode of the catalogue (not only the map's own), the last with the match option's mixin.
    for (const rules::GameMode& mode : content.rules().getMpModes().getAll()) {
      // Recognises the last mode by its address, so `mode` must stay a reference into the list; a
      // copy would never match and the mixin would go untested.
      const bool last = &mode == &content.rules().getMpModes().getAll().back();
      // Builds a fresh set of rules for each pair of map and mode. Three maps and nine modes make
      // 27 builds, which makes this the place where added maps cost the most time.
      rules::MatchContent match = content.rules().prepareMatch(
          content.source(),
          {.modeId = mode.id,
           .mixinOptions = last ? std::vector<std::string>{"NoDogEngiKills"} : std::vector<std::string>{},
           .map = &map,
           .mapName = manifest.fileName});
      // Overlays are looked up by number and terrain objects by name, both in the rules built for
      // this very map and mode.
      for (const MapOverlay& overlay : m.overlays)
        problems.expect(match.rules->hasOverlayId(overlay.id),
                        fmt::format("{}: overlay {}", manifest.fileName, overlay.id));
      for (const MapNamedObject& terrain : m.terrains)
        problems.expect(match.rules->hasObject(terrain.name, ObjectType::Terrain),
                        manifest.fileName + ": " + terrain.name);
      // The count must stay at four in every combination, so no map or mode may add or remove a
      // playable country.
      problems.expect(match.rules->getMultiplayerCountries().size() == 4, manifest.fileName + ": countries");
    }
  }
}

TEST(DemoContentStart, LoadsEverythingItNamesWithoutAWarning) {
  testing::TempDir data;
  // Set up before the start-up, so the check at the end covers the generation, the import and
  // everything loaded afterwards.
  LogCapture logs;
  const shell::AppData appData(data.path().string());
  // Kept in a variable so that the lock on the data folder lasts until the test ends.
  const shell::AppDataLock lock = shell::runStartupHousekeeping(appData);
  std::unique_ptr<ContentStart> content = ContentStart::run(appData, WorkerPool::shared());
  // The data folder starts out empty, so this run has to generate the demo and import it.
  EXPECT_TRUE(content->report().demoGenerated);
  EXPECT_TRUE(content->report().demoImported);
  EXPECT_EQ(content->report().profile, "ra2");

  Problems problems;
  // Must come before the loader below, whose constructor mounts the theater archives that this
  // check expects to be missing.
  checkArchivesMounted(*content, problems);
  checkIniFiles(*content, problems);
  ContentLoader loader(*content, problems);
  for (const char* archive : {"isotemp.mix", "temperat.mix", "tem.mix"})
    problems.expect(content->engine().vfs().hasArchive(archive),
                    std::string("theater archive not mounted: ") + archive);
  checkTheater(loader, problems);
  // Built without a map, so checkObjects sees the rules of the content and the mode alone;
  // checkMaps adds each map's own part later.
  rules::MatchContent match = content->rules().prepareMatch(
      content->source(), {.modeId = 1, .mixinOptions = {}, .map = nullptr, .mapName = "map"});
  checkObjects(*content, loader, *match.rules, *match.art, problems);
  checkSounds(*content, loader, problems);
  checkMaps(*content, loader, problems);
  // The checks only collect, so this single expectation prints every problem of the run at once.
  EXPECT_TRUE(problems.empty()) << problems.text();

  // The map list shows every demo map with its player count.
  for (const MapDesign& design : demoMapDesigns()) {
    const MapManifest* manifest = content->maps().getByName(design.fileName);
    ASSERT_NE(manifest, nullptr) << design.fileName;
    EXPECT_EQ(manifest->maxSlots, static_cast<int>(design.starts.size()));
    // rfind from position 0 returning 0 means that the full title starts with the design's title.
    // More may follow, such as the player range in "Crossroads (2-4)".
    EXPECT_EQ(manifest->getFullMapTitle(content->strings()).rfind(design.title, 0), 0u);
  }
  std::string warnings;
  for (const std::string& line : logs.lines(LogLevel::Warn)) warnings += line + "\n";
  // Errors are added to the same text, so a logged error fails the test just as a warning does.
  for (const std::string& line : logs.lines(LogLevel::Error)) warnings += line + "\n";
  EXPECT_EQ(warnings, "");
}

}  // namespace
}  // namespace veldrun::demo
