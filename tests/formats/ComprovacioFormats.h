#pragma once
// The check every built-in report format passes: present in the program's archive, read by the strict
// reader and written back unchanged, run on a company with a set of answers to a PDF whose text (read
// with pdftotext) and first page (rendered with pdftoppm) the test then looks at, and every expression
// of the run compiled again as the designer compiles it. Shared by the tests of every report that ships
// formats.
#include "Llistats.Motor.Document.h"
#include "Z72.Util.Opcions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class tZ72DadesDeThread;
namespace dal {
class Connection;
}

namespace comprovacioformats {

// One answer set of a definition: the format its answers name, the answers, what the PDF must and
// must not show.
struct tJocRespostes {
    const char* Nom;
    QString Format;
    tZ72Opcions Respostes;
    QStringList Surten, NoSurten;
};

// The format from the archive built into the program, loaded by the strict reader for the context;
// nullptr (and a failure) when missing, unreadable, or when writing it back changes it.
std::unique_ptr<tLLDocument> CarregaFormat(const QString& parNom, tZ72DadesDeThread* parThread);

// The result of one run.
struct tResultat {
    bool Imprimit = false;
    int Pagines = 0;
    QString Text;      // pdftotext -layout
    QString Pdf, Png;  // the PDF and its first page
    QStringList ErrorsFormules;
};

// Runs the document with the answers through the definition's preparation to a PDF under parDir;
// then every expression of its reports is compiled again as the designer does (a failure is added
// to the result's errors). With QUORVA_FORMAT_PICTURES set, the first page's picture is also copied
// into that folder.
tResultat Imprimeix(tLLDocument& parDocument, dal::Connection& parConnexio, const tZ72Opcions& parRespostes,
                    const std::function<bool(tLLComponent&)>& parPrevi, const QString& parDir, const QString& parNom);

// An amount as pdftotext shows it ("1.234,56" or "1234.56"); NaN when it is not one.
double Import(const QString& parText);
// The amounts of the line of the text that contains parMarca (in order); empty when no line has it.
QList<double> ImportsDeLinia(const QString& parText, const QString& parMarca);

tZ72Opcions Opcions(std::initializer_list<std::pair<const char*, QVariant>> parLlista);

}  // namespace comprovacioformats
