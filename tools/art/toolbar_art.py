def toolbar_strips():
    return []


def icons():
    return []
