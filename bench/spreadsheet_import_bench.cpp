// The spreadsheet import's reader over a workbook of 499 line items (and 100 rows past them,
// which are not read), as a spreadsheet program writes it: shared texts for the lookup and
// item texts, numbers for the prices. Measured alone and together with showing the rows in a
// table view over the rows table's model, painted. Goal: under 50 ms together.

#include "documents/import_rows_model.h"
#include "documents/spreadsheet_reader.h"
#include "documents/workbook_writer.h"

#include <QFile>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int WrittenRows = 600;

QString WriteWorkbook(const QTemporaryDir &folder)
{
    testing_support::Workbook workbook;
    QString sheet;
    QString texts;
    for (int row = 1; row <= WrittenRows; ++row) {
        const int text = (row - 1) * 2;
        sheet +=
            testing_support::SheetRow(row,
                                      uR"(<c r="A%1" t="s"><v>%2</v></c><c r="B%1"><v>%3</v></c>)"
                                      uR"(<c r="D%1" t="s"><v>%4</v></c>)"_s.arg(row)
                                          .arg(text)
                                          .arg(row * 1.25)
                                          .arg(text + 1));
        texts += u"<si><t>ART-%1</t></si><si><t>Line item number %1, as the catalogue writes it</t>"
                 u"</si>"_s.arg(row, 4, 10, QLatin1Char('0'));
    }
    workbook.Sheets = { { u"Lines"_s, sheet } };
    workbook.SharedStrings = texts;
    workbook.Styles = uR"(<cellXfs><xf numFmtId="0"/><xf numFmtId="4"/></cellXfs>)"_s;
    const QString path = folder.filePath(u"lines.xlsx"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(workbook.Zip()) < 0) {
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

void BM_ReadWorkbook(benchmark::State &state)
{
    const QTemporaryDir folder;
    const QString path = WriteWorkbook(folder);
    for (auto _ : state) {
        const QList<ImportRow> rows = DocumentImport::ReadSpreadsheetRows(path);
        if (rows.size() != DocumentImport::MaxSpreadsheetRows) {
            state.SkipWithError("the workbook did not read as 499 rows");
            return;
        }
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReadWorkbook)->Unit(benchmark::kMillisecond);

void BM_ReadWorkbookAndShow(benchmark::State &state)
{
    const QTemporaryDir folder;
    const QString path = WriteWorkbook(folder);
    QList<ImportRow> importRows;
    QList<ImportedDocumentRow> importedDocuments;
    ImportRowsModel model(&importRows, &importedDocuments);
    QTableView view;
    view.setModel(&model);
    view.resize(1000, 600);
    view.show();
    for (auto _ : state) {
        QList<ImportRow> rows { DocumentRows::ImportRowHeader() };
        rows.append(DocumentImport::ReadSpreadsheetRows(path));
        importRows = std::move(rows);
        model.Show(ImportRowsModel::Kind::ImportRows);
        benchmark::DoNotOptimize(view.grab());
    }
}
BENCHMARK(BM_ReadWorkbookAndShow)->Unit(benchmark::kMillisecond);

} // namespace
