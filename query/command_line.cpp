/*
 * Declares qdquery's options to CLI11, lets the parser store their values straight into the
 * result's Options, and turns its exceptions into an Outcome with a text to print. What is checked
 * here is the syntax of the command line and that a named import is not empty; formats, field
 * names, dates and ranges are passed on as plain strings. The order of the options is collected
 * last, from a parse that succeeded.
 */
#include "query/command_line.h"

#include <CLI/CLI.hpp>
#include <map>

namespace query {

CommandLine ReadCommandLine(const std::vector<std::string>& args) {
  CommandLine cl;
  Options& o = cl.options;
  CLI::App app{
      "Questions to a QuillDex Database from the shell, with the rules of the Get and "
      "Search panels; several questions narrow one another, in the order given.",
      "qdquery"};
  app.set_version_flag("--version", kVersionLine);
  app.add_option("DBASNAME", o.database, "the Database: a host path or a DOS path")->required();
  // The query options are vectors, so one given again adds a value instead of replacing the
  // earlier one.
  app.add_option("--key", o.key, "Keys beginning with PREFIX")->type_name("PREFIX");
  app.add_option("--topic", o.topic, "Topics beginning with PREFIX")->type_name("PREFIX");
  app.add_option("--date", o.date,
                 "one date, DD/MM[/YYYY] (MM/DD in the US order), * for any part, or undated")
      ->type_name("DATE");
  app.add_option("--range", o.range, "dates from one to the other")->type_name("YYYYMMDD-YYYYMMDD");
  app.add_option("--records", o.records, "record numbers A to B")->type_name("A-B");
  app.add_flag("--all", o.all, "every record (the default)");
  app.add_option("--search", o.search, "records with a word beginning with any of these (up to 8)")
      ->type_name("WORD...");
  app.add_option("--in", o.in, "where --search looks: key, topic, both, supp, notes, entire")
      ->type_name("FIELDS");
  app.add_flag("--unmatched", o.unmatched, "--search finds the records without any of the words");
  app.add_flag("--us", o.us, "dates are MM/DD (else as QUILLDEX.INI says)");
  app.add_option("--format", o.format, "text, tsv, csv, json or jsonl")->type_name("FORMAT");
  app.add_option("--fields", o.fields, "the fields written, in this order, separated by commas")
      ->type_name("LIST");
  app.add_flag("--raw", o.raw, "the stored bytes (PC character set) instead of UTF-8");
  CLI::Option* import =
      app.add_option("--import", o.import_file, "add the records of a CSV or JSON Lines file")
          ->type_name("FILE");
  app.add_flag("--truncate", o.truncate, "--import cuts texts too long for their field");
  app.footer(
      "Exit codes: 0 something found (or imported), 1 nothing found, 2 an error.\n"
      "Fields: record date key topic supp1 supp2 supp3 note1 note2 note3 note4 program "
      "parameters joins");

  std::vector<std::string> reversed(args.rbegin(), args.rend());  // as CLI11 takes them
  // CLI11 reports help and version as exceptions derived from ParseError, so their handlers must
  // stand before the general one, or both would come out as errors.
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    cl.outcome = CommandLine::Outcome::kHelp;
    cl.text = app.help();
    return cl;
  } catch (const CLI::CallForVersion&) {
    cl.outcome = CommandLine::Outcome::kVersion;
    cl.text = kVersionLine;
    return cl;
  } catch (const CLI::ParseError& e) {
    // The outcome is left at kError, its initial value, here and for the empty import name below.
    cl.text = std::string(e.what()) + " (qdquery --help tells more)";
    return cl;
  }
  // An empty name would otherwise run a query in place of the import asked for.
  if (import->count() > 0 && o.import_file.empty()) {
    cl.text = "--import: no file named (qdquery --help tells more)";
    return cl;
  }
  // Counts the values seen so far under each name, starting at 0. "--key A --topic B --key C"
  // gives ("--key", 0), ("--topic", 0), ("--key", 1), so the last pair leads to key[1]. Options
  // that are not queries, such as --format, are in the list too.
  std::map<std::string, size_t> taken;
  for (const CLI::Option* option : app.parse_order()) {
    const std::string name = option->get_name();
    o.order.emplace_back(name, taken[name]++);
  }
  cl.outcome = CommandLine::Outcome::kRun;
  return cl;
}

}  // namespace query
