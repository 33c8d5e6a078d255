// The document host against baselines in the same run.
//  - Load + save of a .docx holding 1 MB of text in paragraphs of about 500 characters, one
//    amount appended as the add-in appends it, against unzipping every part of the same package
//    and zipping them all again with libzip. Goal: within 5x.
//  - Find + insert-after + superscript, as the add-in converts amounts, over a document of P
//    paragraphs with N operations, for (P, N) and (2P, 2N). Goal: linear, the second at most 2.2x.
#include "DirectEdits.h"
#include "document/Document.h"
#include "document/DocxFile.h"
#include "document/PlainStory.h"
#include "document/ZipPackage.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <map>
#include <string>

namespace {

const char *const Rels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/></Relationships>";

// About 500 characters of prose with a few amounts.
std::string ParagraphText(int i) {
  std::string text;
  while (text.size() < 480)
    text += "The licence for site " + std::to_string(i) + " costs IR£ " + std::to_string(100 + i % 900) +
            ".50 a year, paid in advance. ";
  return text;
}

std::string MegabytePackage() {
  std::string body;
  std::size_t textSize = 0;
  for (int i = 0; textSize < (1u << 20); ++i) {
    std::string text = ParagraphText(i);
    textSize += text.size();
    body +=
        "<w:p><w:pPr><w:pStyle w:val=\"Normal\"/></w:pPr><w:r><w:rPr><w:lang w:val=\"en-GB\"/></w:rPr><w:t>" +
        text + "</w:t></w:r></w:p>";
  }
  std::string main = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><w:document "
                     "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                     body + "</w:body></w:document>";
  std::string empty("PK\x05\x06", 4);
  empty.append(18, '\0');
  return document::ZipPackage("bench.docx", empty)
      .WithReplaced({{"_rels/.rels", Rels}, {"word/document.xml", main}, {"word/styles.xml", "<w:styles/>"}});
}

const std::string &Package() {
  static const std::string package = MegabytePackage();
  return package;
}

void BM_DocxLoadAndSave(benchmark::State &state) {
  for (auto _ : state) {
    document::DocxFile file("bench.docx", Package());
    document::Document d(file.ReadStory());
    document::FindRequest find;
    find.FindText = "IR£";
    d.Execute(find);
    d.MoveRight(1, 1, 0);
    d.InsertAfter(" (€ 126.97)");
    benchmark::DoNotOptimize(file.PackageWith(d.GetStory()));
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * Package().size()));
}

// Baseline: every part unzipped, then all of them zipped into a new package.
void BM_LibzipUnzipAndZip(benchmark::State &state) {
  for (auto _ : state) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *in = zip_source_buffer_create(Package().data(), Package().size(), 0, &error);
    zip_t *archive = zip_open_from_source(in, ZIP_RDONLY, &error);
    std::map<std::string, std::string> parts;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
      zip_stat_t st;
      zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st);
      std::string data(st.size, '\0');
      zip_file_t *f = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
      zip_fread(f, data.data(), st.size);
      zip_fclose(f);
      parts[st.name] = std::move(data);
    }
    zip_discard(archive);
    zip_source_t *out = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(out);
    zip_t *writer = zip_open_from_source(out, ZIP_TRUNCATE, &error);
    for (const auto &[name, data] : parts)
      zip_file_add(writer, name.c_str(), zip_source_buffer(writer, data.data(), data.size(), 0), 0);
    zip_close(writer);
    zip_source_open(out);
    std::string bytes;
    char buffer[1 << 16];
    zip_int64_t n;
    while ((n = zip_source_read(out, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<std::size_t>(n));
    zip_source_close(out);
    zip_source_free(out);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<long long>(state.iterations() * Package().size()));
}

void BM_FindInsertSuperscript(benchmark::State &state) {
  RunDirectEdits(state);
}

} // namespace

BENCHMARK(BM_DocxLoadAndSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibzipUnzipAndZip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindInsertSuperscript)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
