// Generated C++ source of the resource pipeline: the common form of every
// converter's output (string tables now; bitmaps and fonts later). Blocks
// for the resource section are arrays of 32-bit words placed with
// VN_RESOURCE_SECTION; the records that refer to them are plain constants.
#ifndef VN_TOOLS_SOURCE_WRITER_H
#define VN_TOOLS_SOURCE_WRITER_H

#include <cstdint>
#include <string>
#include <vector>

namespace vnres {

class SourceWriter {
 public:
  // Starts a file with the line that names the generator and the input.
  SourceWriter(const std::string& aGenerator, const std::string& aInput);

  void Line(const std::string& aText = std::string());
  void Include(const std::string& aHeader);
  // `VN_RESOURCE_SECTION static const aType aName[] = {...};`, eight
  // hexadecimal words a line, after a comment line when aComment is set,
  // followed by its Extent.
  void ResourceWords(const std::string& aType, const std::string& aName,
                     const std::vector<uint32_t>& aWords, const std::string& aComment);

  // `VN_RESOURCE_EXTENT(aName);`: the record of the array's size beside it,
  // by which the readers bound what they read of it.
  void Extent(const std::string& aName);

  // The variant table of a resource, aName itself: one default entry
  // (language 0) with the resource's descriptor, ResourceDescriptorName.
  void ResourceVariantTable(const std::string& aName);

  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// "VNRES_" and the upper-cased name with every other character as "_".
std::string HeaderGuard(const std::string& aFileName);

// A generated header: the guard of aHeaderName, the include of aInclude, and
// the declaration lines (each may be preceded by // comment lines in it).
std::string GeneratedHeader(const std::string& aGenerator, const std::string& aInput,
                            const std::string& aHeaderName, const std::string& aInclude,
                            const std::vector<std::string>& aLines);

// The name of a resource's descriptor (bitmap or font record) beside the
// variant table that bears the resource's own name: aName + "_Descriptor".
std::string ResourceDescriptorName(const std::string& aName);

// The header lines that declare a resource: its descriptor of aType and its
// variant table.
std::vector<std::string> ResourceDeclarations(const std::string& aType, const std::string& aName);

// True for a C identifier.
bool IsIdentifier(const std::string& aName);

// The text for a // comment: printable ASCII as is, every other code unit
// as \uXXXX, at most aMax characters (then "...").
std::string CommentText(const std::u16string& aText, size_t aMax = 60);

// The last path component.
std::string BaseName(const std::string& aPath);

// Writes the file; false with a message on failure.
bool WriteFile(const std::string& aPath, const std::string& aText, std::string* aError);

}  // namespace vnres

#endif
