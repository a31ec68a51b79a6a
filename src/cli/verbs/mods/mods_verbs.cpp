/*
 * Declares the mods verb group on the command line and ties each subverb to the function that runs
 * it. The subverbs write into one shared ModsVerbOptions; once parsing is done, the group's
 * callback finds the subverb that was given, calls its function and returns the exit code. Options
 * and run list are held by shared pointers because the callbacks outlive the registration call.
 */
#include "cli/verbs/mods/mods_verbs.h"

#include "cli/verbs/verbs.h"

namespace veldrun::cli {

namespace {

// Binds the options straight to the fields, so a field keeps its initial value when its option is
// absent: 60 seconds for the timeout, empty strings for the two files. A timeout of 0 is refused
// while parsing.
void addCatalogueOptions(CLI::App* verb, ModsVerbOptions& options) {
  verb->add_option("--catalogue", options.catalogue.catalogueFile,
                   "A mods.ini to use instead of the catalogue shipped with Veldrun");
  verb->add_option(
      "--trust-certificates", options.catalogue.trustedCertificates,
      "Verify download servers against the certificates in this PEM file instead of the system's");
  verb->add_option("--download-timeout", options.catalogue.downloadTimeout,
                   "Give a download up when it stalls (under 1 KiB/s) for this many seconds")
      ->check(CLI::PositiveNumber);
}

}  // namespace

void registerModsVerbs(VerbRegistry& verbs) {
  auto options = std::make_shared<ModsVerbOptions>();
  // The callbacks keep this reference and read it when they run, so the options object must
  // outlive them.
  const GlobalOptions& global = verbs.global();
  // The verb of the group that was given runs.
  auto runs = std::make_shared<std::vector<std::pair<CLI::App*, std::function<int()>>>>();
  // The list is still empty here. The callback shares it and sees the entries that the calls below
  // add.
  CLI::App* group = verbs.add("mods", "Install, update, select and check mods", [runs] {
    for (const auto& [sub, run] : *runs) {
      if (sub->parsed()) return run();
    }
    return kExitUsage;
  });
  // Exactly one subverb per command, which is why they can share fields such as id and yes without
  // overwriting each other.
  group->require_subcommand(1);
  // Adds a subverb together with its entry in the run list; one added directly to the group would
  // parse but never run.
  auto verb = [&](const char* name, const char* description, std::function<int()> run) {
    CLI::App* sub = group->add_subcommand(name, description);
    sub->add_flag("--json", options->json, "Print the result as one JSON object");
    runs->emplace_back(sub, std::move(run));
    return sub;
  };

  CLI::App* list = verb("list", "List the contents, installed mods and the catalogue's mods",
                        [&global, options] { return runModsList(global, *options); });
  addCatalogueOptions(list, *options);

  CLI::App* install = verb("install", "Install a mod from one folder or from ZIP, 7z or RAR archives",
                           [&global, options] { return runModsInstall(global, *options); });
  install->add_option("paths", options->paths, "One mod folder, or archives")->required();
  install->add_option("--name", options->name,
                      "The folder to install into (default: from the source's name)");
  install->add_flag("--replace", options->replace, "Replace an installed mod of that folder without asking");

  // Both verbs take the same options and differ only in the flag passed on. The conditional
  // evaluates one branch per pass, so false adds install-catalogue and true adds update.
  for (bool update : {false, true}) {
    CLI::App* catalogue =
        update ? verb("update", "Update an installed mod to the catalogue's version",
                      [&global, options] { return runModsInstallCatalogue(global, *options, true); })
               : verb("install-catalogue", "Download and install a mod of the catalogue",
                      [&global, options] { return runModsInstallCatalogue(global, *options, false); });
    catalogue->add_option("id", options->id, "The mod's id in the catalogue")->required();
    catalogue->add_option("--archive", options->archive, "Install this archive instead of downloading it");
    catalogue->add_flag("--yes", options->yes,
                        "Answer yes to the questions (download size, unsupported mod)");
    addCatalogueOptions(catalogue, *options);
  }

  CLI::App* remove = verb("remove", "Uninstall a mod and delete its files",
                          [&global, options] { return runModsRemove(global, *options); });
  remove->add_option("id", options->id, "The mod's id")->required();
  remove->add_flag("--yes", options->yes, "Do not ask before deleting");

  CLI::App* select = verb("select", "Choose the content Veldrun runs (builtin:ra2, builtin:yr or a mod id)",
                          [&global, options] { return runModsSelect(global, *options); });
  select->add_option("id", options->id, "A content id, or the id of an installed mod")->required();

  CLI::App* scan = verb("scan", "Scan installed mods for the extension features they use",
                        [&global, options] { return runModsScan(global, *options); });
  // Not required, unlike the id of the other verbs: without it options->id stays empty.
  scan->add_option("id", options->id, "One mod (default: every installed mod)");

  CLI::App* verify = verb("verify", "Check an installed mod against what was installed",
                          [&global, options] { return runModsVerify(global, *options); });
  verify->add_option("id", options->id, "The mod's id")->required();
}

}  // namespace veldrun::cli
