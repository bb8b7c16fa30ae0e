// The container library's errors. Each raises a fixed text taken from the
// library's message table; every one derives from EContainerError, itself an
// EVarnelError, so callers catch the family at once.
#pragma once

#include <string>

#include "core/data/model/UExceptions.h"

namespace varnel::text {

// Indices of the message table, in its order.
enum class TContainerMessage {
  InvalidObjectType,
  ContainerIsEmpty,
  ContainerIsFull,
  InvalidIndex,
  NewArraySizeTooSmall,
  InvalidOccurrenceSought,
  InvalidArrayCapacity,
  ClassNotRegistered,
  CompareFuncNotRegistered,
  HashFuncNotRegistered,
  ClassVersionNotRegistered,
  DuplicateCompareFunc,
  DuplicateHashFunc,
  DuplicateRegisteredClass,
  MarkerNotSet,  // in the table, raised by no error class
  ArrayNotSorted,  // in the table, raised by no error class
  Count
};

// The table's text for an index.
const std::string& ContainerMessage(TContainerMessage m);

class EContainerError : public EVarnelError {
 public:
  using EVarnelError::EVarnelError;
};

class EInvalidObjectType : public EContainerError {
 public:
  EInvalidObjectType() : EContainerError(ContainerMessage(TContainerMessage::InvalidObjectType)) {}
};
class EContainerIsEmpty : public EContainerError {
 public:
  EContainerIsEmpty() : EContainerError(ContainerMessage(TContainerMessage::ContainerIsEmpty)) {}
};
class EContainerIsFull : public EContainerError {
 public:
  EContainerIsFull() : EContainerError(ContainerMessage(TContainerMessage::ContainerIsFull)) {}
};
class EInvalidIndex : public EContainerError {
 public:
  EInvalidIndex() : EContainerError(ContainerMessage(TContainerMessage::InvalidIndex)) {}
};
class ENewArraySizeTooSmall : public EContainerError {
 public:
  ENewArraySizeTooSmall() : EContainerError(ContainerMessage(TContainerMessage::NewArraySizeTooSmall)) {}
};
class EInvalidOccurrenceSought : public EContainerError {
 public:
  EInvalidOccurrenceSought()
      : EContainerError(ContainerMessage(TContainerMessage::InvalidOccurrenceSought)) {}
};
class EInvalidArrayCapacity : public EContainerError {
 public:
  EInvalidArrayCapacity() : EContainerError(ContainerMessage(TContainerMessage::InvalidArrayCapacity)) {}
};
class EClassNotRegistered : public EContainerError {
 public:
  EClassNotRegistered() : EContainerError(ContainerMessage(TContainerMessage::ClassNotRegistered)) {}
};
class ECompareFuncNotRegistered : public EContainerError {
 public:
  ECompareFuncNotRegistered()
      : EContainerError(ContainerMessage(TContainerMessage::CompareFuncNotRegistered)) {}
};
class EHashFuncNotRegistered : public EContainerError {
 public:
  EHashFuncNotRegistered() : EContainerError(ContainerMessage(TContainerMessage::HashFuncNotRegistered)) {}
};
class EClassVersionNotRegistered : public EContainerError {
 public:
  EClassVersionNotRegistered()
      : EContainerError(ContainerMessage(TContainerMessage::ClassVersionNotRegistered)) {}
};
class EDuplicateCompareFunc : public EContainerError {
 public:
  EDuplicateCompareFunc() : EContainerError(ContainerMessage(TContainerMessage::DuplicateCompareFunc)) {}
};
class EDuplicateHashFunc : public EContainerError {
 public:
  EDuplicateHashFunc() : EContainerError(ContainerMessage(TContainerMessage::DuplicateHashFunc)) {}
};
class EDuplicateRegisteredClass : public EContainerError {
 public:
  EDuplicateRegisteredClass()
      : EContainerError(ContainerMessage(TContainerMessage::DuplicateRegisteredClass)) {}
};

// An item handed to a typed comparison that is not of its class.
class EInvalidCast : public EContainerError {
 public:
  EInvalidCast() : EContainerError("Invalid class typecast") {}
};

}  // namespace varnel::text
