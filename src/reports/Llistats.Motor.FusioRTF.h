#pragma once
// Mail-merge parts and their rich-text pages: the engine's own editor over a page's rich text and the
// letterhead copy. The part and page classes are declared with the document (Llistats.Motor.Document.h).
#include "Llistats.Motor.Document.h"

#include <memory>

class tZ72DocumentRTF;

// A rich-text page held in the rich-text document of the editors (no widget).
class tLLEditorDocumentRTF : public tLLEditorRTF {
public:
    tLLEditorDocumentRTF();
    ~tLLEditorDocumentRTF() override;
    bool TeMembrete() const override;
    bool CopiaPaginaACapcalera(const QByteArray& parTextRTF, tLLRTFRangoPaginasMembrete parRang) override;
    tZ72DocumentRTF& Document() { return *fDocument; }

private:
    std::unique_ptr<tZ72DocumentRTF> fDocument;
};

// Puts parOrigen's whole text (set to one 40 cm page without margins) as parEditor's header for that range.
void CopiaPaginaACapcaleraRTF(tZ72DocumentRTF& parEditor, tZ72DocumentRTF& parOrigen, tLLRTFRangoPaginasMembrete parRang);

// Whether a page's stored text is rich text the engine reads; parError says why not.
bool ValidaTextoRTF(const QByteArray& parTexto, QString* parError = nullptr);
