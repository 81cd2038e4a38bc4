/*
 * Turns report items and whole documents into text and back, for the clipboard and for files. Both
 * reading paths load into a scratch tLLDocument first and move components into the caller's band
 * or document once the checks have passed, so a refused text changes nothing there. Ownership
 * travels with the component: TreuComponent hands it out of the scratch tree and InsereixComponent
 * takes it over. Failures come back as false with a text in error.
 */
#include "Llistats.Generador.Intercanvi.h"

#include "Llistats.Generador.h"
#include "Llistats.Motor.Document.h"
#include "Llistats.Motor.Fitxer.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QByteArray CopiaObjectesText(const QList<tLLComponent*>& objs) {
    QByteArray out = "object tLLBanda\r\n";
    for (tLLComponent* o : objs) {
        // Anything that is not a printable item is passed over, so a selection without one gives
        // an empty band: just the object and end lines.
        if (!EsItemImprimible(o)) continue;
        // The writer clears the component name of what it writes: copy a clone.
        auto copia = ClonaComponent(*o);
        if (copia == nullptr) continue;
        QByteArray text = GravaDocumentLlistat(*copia);
        // Nested one level inside the band.
        QList<QByteArray> linies = text.split('\n');
        // Splitting at the line feed leaves a carriage return on its line, so adding '\n' restores
        // the original ending. Empty pieces, such as the one after a final line feed, are dropped.
        for (QByteArray& l : linies) {
            if (l.isEmpty()) continue;
            out += "  " + l + '\n';
        }
    }
    out += "end\r\n";
    return out;
}

bool EnganxaObjectesText(const QByteArray& text, tLLBanda& banda, QList<tLLfItem*>& nous, QString& error) {
    nous.clear();
    if (text.isEmpty()) {
        error = QStringLiteral("El portapapeles no contiene objetos.");
        return false;
    }
    if (text.size() > kMidaMaximaPortapapersLL) {
        error = QStringLiteral("El contenido del portapapeles es demasiado grande.");
        return false;
    }
    if (text.contains('\0') || !text.trimmed().startsWith("object tLLBanda")) {
        error = QStringLiteral("El portapapeles no contiene objetos de un listado.");
        return false;
    }
    // Read as a report of its own, strictly, into a scratch document.
    const QByteArray embolcall = "object tLLInforme\r\nobject tLLBandas\r\n" + text + "\r\nend\r\nend\r\n";
    tLLDocument prova;
    tLLErrorLectura e;
    // The counts ask for exactly one part, a report, once the wrapped text has been read back.
    if (!LlegeixDocumentLlistat(prova, embolcall, nullptr, true, nullptr, &e) || prova.ComponentCount() != 1 || prova.NumInformes() != 1) {
        error = QStringLiteral("El portapapeles no contiene objetos válidos: %1").arg(e.Text());
        return false;
    }
    tLLInforme* inf = prova.Informe(0);
    if (inf->Bandas->Count() != 1 || inf->Grupos->Count() != 0 || inf->Fondo->ComponentCount() != 0) {
        error = QStringLiteral("El portapapeles no contiene objetos válidos.");
        return false;
    }
    tLLBanda* origen = inf->Bandas->fGetBanda(0);
    for (int i = 0; i < origen->ComponentCount(); ++i) {
        const tLLComponent* c = origen->Components(i);
        if (!EsItemImprimible(c) || c->ComponentCount() != 0) {
            error = QStringLiteral("El portapapeles contiene objetos que no se pueden pegar.");
            return false;
        }
    }
    // Moving starts after the loop above has accepted every component, which keeps the paste all
    // or nothing. Taking index 0 until none is left preserves the order, and the static_cast
    // relies on the EsItemImprimible check.
    while (origen->ComponentCount() > 0) {
        auto it = origen->TreuComponent(origen->Components(0));
        it->Name.clear();
        nous << static_cast<tLLfItem*>(banda.InsereixComponent(std::move(it)));
    }
    return true;
}

QString NomFitxerExportacio(const QString& nom, const QString& extensio) {
    if (nom.isEmpty()) return nom;
    // "informe" becomes "informe.docifr", while "informe.v2" already has the suffix "v2" and stays
    // as typed.
    return QFileInfo(nom).suffix().isEmpty() ? nom + u'.' + extensio : nom;
}

bool ExportaDocument(tLLDocument& doc, const QString& fitxer, QString& error) {
    // QSaveFile writes to a temporary file and replaces the target in commit, which also reports
    // earlier write errors. A failed export therefore leaves an existing file as it was.
    QSaveFile f(fitxer);
    if (!f.open(QIODevice::WriteOnly)) {
        error = f.errorString();
        return false;
    }
    f.write(GravaDocumentLlistat(doc));
    if (!f.commit()) {
        error = f.errorString();
        return false;
    }
    return true;
}

bool ImportaDocument(tLLDocument& doc, const QByteArray& text, bool modeMembrete, const QByteArray* membretesLlistes,
                     const QByteArray* membretesTextes, QString& error) {
    tLLDocument prova;
    tLLErrorLectura e;
    if (!LlegeixDocumentLlistat(prova, text, modeMembrete ? nullptr : membretesLlistes, true, modeMembrete ? nullptr : membretesTextes, &e)) {
        error = e.Text();
        return false;
    }
    // Document-level settings are taken over along with the parts here; in letterhead mode the
    // document keeps its own.
    if (!modeMembrete) {
        while (doc.ComponentCount() > 0) doc.AlliberaComponent(doc.Components(doc.ComponentCount() - 1));
        doc.CondicionFiltroUsuario = prova.CondicionFiltroUsuario;
        doc.Copias = prova.Copias;
    }
    while (prova.ComponentCount() > 0) doc.InsereixComponent(prova.TreuComponent(prova.Components(0)));
    return true;
}
