/*
 * Converts matrices to and from their twelve-float stored form; both functions walk row by row and
 * must keep the same order.
 */
#include "engine/data/formats/vxl/matrix4.h"

namespace veldrun {

Matrix4 readMatrix3x4(DataStream& stream) {
  // Supplies the fourth row, which the stream does not hold.
  Matrix4 matrix = Matrix4::identity();
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) matrix.at(row, column) = stream.readFloat32();
  }
  return matrix;
}

void writeMatrix3x4(DataStream& stream, const Matrix4& matrix) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 4; ++column) stream.writeFloat32(matrix.at(row, column));
  }
}

}  // namespace veldrun
