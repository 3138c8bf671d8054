// The template file dialogs of the real prompter: the kinds of file they
// offer, and a new name typed into them.
#include "mainwin/messageboxprompter.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Runs a dialog of the prompter and, once it is up, checks what it offers and types the name.
template <typename Result>
Result typeInto(const std::function<Result(mainwin::MessageBoxPrompter &)> &ask, const QString &typed,
                QStringList *filters)
{
    mainwin::MessageBoxPrompter prompter;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *filters = dialog->nameFilters();
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (QTest::qWaitForWindowActive(dialog) && name) {
            QTest::keyClicks(name, typed);
            QTest::keyClick(name, Qt::Key_Return);
        }
        // A test that left it open fails instead of waiting for a person.
        if (dialog->isVisible()) {
            QTest::qFail("the file dialog is still open", __FILE__, __LINE__);
            dialog->reject();
        }
    });
    return ask(prompter);
}

const QStringList kTemplateFilters = {QStringLiteral("レポートファイル (*.fr3)"), QStringLiteral("すべてのファイル (*)")};

} // namespace

class TemplateFileDialogsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theOpenDialogOffersTemplatesFirst();
    void theSaveDialogOffersTemplatesAndAddsTheExtension();
};

void TemplateFileDialogsTest::theOpenDialogOffersTemplatesFirst()
{
    QTemporaryDir dir;
    QStringList filters;
    const std::optional<QString> chosen = typeInto<std::optional<QString>>(
        [&](mainwin::MessageBoxPrompter &p) { return p.chooseReportFile(dir.path()); }, QStringLiteral("nenga"), &filters);
    QCOMPARE(filters, kTemplateFilters);
    // A new name comes back as typed; the window makes a template name of it.
    QVERIFY(chosen);
    QCOMPARE(*chosen, dir.filePath(QStringLiteral("nenga")));
}

void TemplateFileDialogsTest::theSaveDialogOffersTemplatesAndAddsTheExtension()
{
    QTemporaryDir dir;
    QStringList filters;
    const QString chosen = typeInto<QString>(
        [&](mainwin::MessageBoxPrompter &p) { return p.chooseSaveFile(dir.path(), QStringLiteral("fr3")); },
        QStringLiteral("nenga"), &filters);
    QCOMPARE(filters, kTemplateFilters);
    QCOMPARE(chosen, dir.filePath(QStringLiteral("nenga.fr3")));
}

QTEST_MAIN(TemplateFileDialogsTest)
#include "templatefiledialogs_test.moc"
